// A file-scope initializer with an effect, as a hook's: the batch check must find it (the volatile
// store keeps the compiler from folding it into constant data).
namespace {
volatile int g_filled = 0;
[[maybe_unused]] const bool kFilled = (g_filled = 1, true);
}  // namespace

int FilledCount() { return g_filled; }
