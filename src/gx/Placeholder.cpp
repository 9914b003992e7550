// Keeps the engine library non-empty until its first sources land.
namespace gx_placeholder { int placeholder() { return 0; } }
