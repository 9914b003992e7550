# Sourced by scripts/test and scripts/fuzz: configures one build folder; names the sanitized runs' ASan options.
#   marrowick_configure BUILD plain|sanitize ASSETS_FROM     (the caller sets root, the tree)
# The sanitized build is the fuzz build too: clang, ASan and UBSan at -O1, the readers' code with libFuzzer's
# coverage hooks, so the fuzz targets link against the same libraries the sanitized suites test and nothing is
# compiled a third time.

# Every sanitized run, and every process it starts, takes these ASan options. intercept_tls_get_addr=0: the
# sanitizer runtimes up to LLVM 16 and GCC 13 (Debian 12's clang is 14) guess the size of a dynamic TLS block that
# starts at one offset in its page from the two words before it, an old glibc's header; where that guess is wrong,
# LeakSanitizer's tracer dies scanning it at exit ("Tracer caught signal 11", "LeakSanitizer has encountered a
# fatal error"), now and then, by where the block lands. Leaks are still checked (memory held only through a
# loaded library's thread-local storage would now be reported; none is); with a later runtime the option can go.
MARROWICK_ASAN_OPTIONS="intercept_tls_get_addr=0"

marrowick_configure() {
  local build="$1" kind="$2" assets_from="$3" optimise="-O2"
  local flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROWICK_WERROR=ON)
  if [ "$kind" = sanitize ]; then
    # -O1: the sanitizers find the same faults, and it compiles in half the time of -O2.
    optimise="-O1"
    flags+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMARROWICK_SANITIZE=ON -DMARROWICK_FUZZ=ON
            -DMARROWICK_BUILD_BENCH=OFF)
  fi
  # Debug information is line tables only (-g1): enough for stack traces, and a quarter less compile time.
  flags+=("-DCMAKE_C_FLAGS_RELWITHDEBINFO=$optimise -g1 -DNDEBUG"
          "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$optimise -g1 -DNDEBUG" "-DMARROWICK_ASSETS_FROM=$assets_from")
  if command -v ld.lld >/dev/null; then
    # lld links a test program in half the CPU time of the default linker, and a quarter of the wall time.
    flags+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld)
  fi
  if command -v ccache >/dev/null; then
    flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths relative to the tree, so a fresh clone elsewhere (CI) reuses the cache.
    export CCACHE_BASEDIR="$root"
    # The suites share a precompiled header; ccache caches what uses one only when told it may.
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
  fi
  cmake -S "$root" -B "$build" -G Ninja "${flags[@]}" >/dev/null
}
