// Keeps the kit library non-empty until its first sources land.
namespace kit { int placeholder() { return 0; } }
