// Keeps the game library non-empty until its first sources land.
namespace vava { int placeholder() { return 0; } }
