#!/bin/sh
# A bounded fuzz run of the record decoders and the database command bodies.
#   fuzz/run_records_fuzz.sh [seconds] [source-dir] [build-dir]
# With clang++ it runs libFuzzer (ASan + UBSan) for the given seconds; without
# it, the random-JSON driver built with the default compiler and ASan.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
source_dir=${2:-$(dirname "$here")}
build_dir=${3:-$source_dir/build-fuzz}

if command -v clang++ >/dev/null 2>&1; then
    cmake -S "$source_dir" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQS_BUILD_FUZZERS=ON -DQS_FUZZ_ENGINE=libfuzzer \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
    cmake --build "$build_dir" --target qs_records_fuzz -j"$(nproc)"
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
    cp "$here"/corpus/records/* "$corpus"/
    "$build_dir/fuzz/qs_records_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="$here/records.dict" -print_final_stats=1 "$corpus"
else
    cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQS_BUILD_FUZZERS=ON \
        -DQS_FUZZ_ENGINE=driver -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined" \
        >/dev/null
    cmake --build "$build_dir" --target qs_records_fuzz -j"$(nproc)"
    # About as many inputs as a short libFuzzer run; the seed varies per run.
    "$build_dir/fuzz/qs_records_fuzz" $((seconds * 2000)) "$(date +%s)"
fi
