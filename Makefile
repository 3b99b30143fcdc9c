# make run    installs what is missing, builds and starts the calendar in a window
# make test   installs what is missing, builds plainly and with the sanitizers,
#             and runs every test with CTest (window tests under their own Xvfb)
# make bench  builds and runs the benchmarks

JOBS ?= $(shell nproc)
CTEST_FLAGS = --output-on-failure -j $(JOBS) --timeout 300

.PHONY: run test bench deps build build-asan build-bench clean

run: deps build
	./build/tools/veldrin

test: deps build build-asan
	cd build && ctest $(CTEST_FLAGS)
	cd build-asan && ctest $(CTEST_FLAGS) -LE window

bench: deps build-bench
	./build-bench/bench/veldrin-bench

deps:
	@./scripts/install-deps.sh

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

build-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELDRIN_SANITIZE=ON >/dev/null
	cmake --build build-asan -j $(JOBS)

build-bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELDRIN_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)

clean:
	rm -rf build build-asan build-bench
