# make run    installs what is missing, builds the calendar and starts it in a window
# make test   installs what is missing, builds plainly and with the sanitizers,
#             and runs every test with CTest (window tests under their own Xvfb);
#             the full log of each run is kept in its build folder
# make bench  builds and runs the benchmarks
# make web    builds the browser page into build-web/ with Emscripten
# make web-run  builds the page and serves build-web/ on 127.0.0.1

JOBS ?= $(shell nproc)
CTEST_FLAGS = --output-on-failure -j $(JOBS) --timeout 300
MAKEFLAGS += --no-print-directory

.PHONY: run test bench deps configure configure-asan build build-asan build-bench clean web web-run

# Debian's Emscripten runs its JavaScript optimiser with Debian's node modules.
export NODE_PATH := /usr/share/nodejs

run: deps configure
	@cmake --build build -j $(JOBS) --target veldrin
	./build/tools/veldrin

test: deps build build-asan
	@scripts/run-ctest.sh build $(CTEST_FLAGS)
	@scripts/run-ctest.sh build-asan $(CTEST_FLAGS) -LE window

bench: deps build-bench
	./build-bench/bench/veldrin-bench

deps:
	@./scripts/install-deps.sh

configure:
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

configure-asan:
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELDRIN_SANITIZE=ON >/dev/null

build: configure
	@cmake --build build -j $(JOBS)

build-asan: configure-asan
	@cmake --build build-asan -j $(JOBS)

build-bench:
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELDRIN_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)

web: deps
	@emcmake cmake -S . -B build-web -DVELDRIN_WEB=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-web -j $(JOBS)

web-run: web
	node hosts/web/serve.js build-web

clean:
	rm -rf build build-asan build-bench build-web
