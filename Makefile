# make run    installs what is missing, builds the calendar and its replay runner
#             and starts the calendar in a window
# make test   installs what is missing, builds plainly, with the sanitizers and
#             for the browser, and runs every test with CTest (window tests
#             under their own Xvfb, browser tests in headless Chromium);
#             the full log of each run is kept in its build folder
# make bench  builds and runs the benchmarks
# make fuzz   fuzzes the replay script's reader and whole replays for a few
#             minutes (FUZZ_SECONDS each) with clang's libFuzzer; make test
#             runs them for a few seconds each
# make web    builds the browser page into build-web/ with Emscripten
# make web-run  builds the page and serves build-web/ on 127.0.0.1
# make install  builds and installs the calendar under PREFIX (/usr/local),
#             or under DESTDIR/PREFIX to stage it
# make deb    builds dist/veldrin_VERSION_ARCH.deb (optimised and hardened,
#             in build-deb/)
# make dist-web packs the page into dist/veldrin-web-VERSION.tar.gz
# make dist   packs the last commit's sources into dist/veldrin-VERSION.tar.gz
# make docs   draws docs/'s pictures anew from the replay scripts in
#             docs/scripts/ (the screenshots and the journey's animation)
#
# Each build is a preset of CMakePresets.json (plain, run, asan, fuzz, bench,
# deb, web); scripts/build.sh configures and builds one, keeping the compile
# lines in the build folder's build-log.txt.

JOBS ?= $(shell nproc)
CTEST_FLAGS = --output-on-failure -j $(JOBS) --timeout 300
MAKEFLAGS += --no-print-directory

FUZZ_SECONDS ?= 120
PREFIX ?= /usr/local

.PHONY: run test bench fuzz deps deps-run deps-package build build-asan build-bench clean web web-run browser-deps install deb dist dist-web docs

# Debian's Emscripten runs its JavaScript optimiser with Debian's node modules.
export NODE_PATH := /usr/share/nodejs

run: deps-run
	@scripts/build.sh run -j $(JOBS)
	./build/tools/veldrin

test: deps build build-asan web browser-deps
	@JOBS=$(JOBS) scripts/run-tests.sh $(CTEST_FLAGS)

bench: deps build-bench web browser-deps
	./build-bench/bench/veldrin-bench
	VELDRIN_WEB_PAGE=build-web node bench/web_bench.js

fuzz: deps
	@JOBS=$(JOBS) scripts/fuzz.sh $(FUZZ_SECONDS)

deps:
	@./scripts/install-deps.sh

deps-run:
	@./scripts/install-deps.sh run

deps-package:
	@./scripts/install-deps.sh package

build:
	@scripts/build.sh plain -j $(JOBS)

build-asan:
	@scripts/build.sh asan -j $(JOBS)

build-bench:
	@scripts/build.sh bench -j $(JOBS)

web: deps
	@scripts/build.sh web -j $(JOBS)

# playwright-core for the browser tests, from its lock file.
BROWSER_TEST_MODULES = tests/hosts/web/node_modules/.package-lock.json
browser-deps: $(BROWSER_TEST_MODULES)
$(BROWSER_TEST_MODULES): tests/hosts/web/package.json tests/hosts/web/package-lock.json
	@cd tests/hosts/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null

web-run: web
	node hosts/web/serve.js build-web

# The plain build without its tests, everything it installs built.
install: deps-package
	@scripts/build.sh run -j $(JOBS) --target all
	@DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)" --strip

# The packages are dated with the last commit's time (scripts/source-date-epoch.sh),
# so that the same commit gives the same files, byte for byte.
deb: deps-package
	@export SOURCE_DATE_EPOCH=$$(scripts/source-date-epoch.sh) && \
	  scripts/build.sh deb -j $(JOBS) && \
	  { cpack --preset deb >build-deb/cpack-log.txt 2>&1 || { tail -n 20 build-deb/cpack-log.txt; exit 1; }; }
	@ls dist/veldrin_$$(scripts/version.sh)_*.deb

dist-web: web
	@scripts/dist-web.sh

dist:
	@scripts/dist.sh

docs: deps-run
	@scripts/build.sh run -j $(JOBS)
	@cd docs && for picture in month-view day-page; do \
	  ../build/tools/veldrin-replay --overwrite-shots scripts/$$picture.txt >/dev/null || exit 1; \
	done && ../build/tools/veldrin-replay --gif journey.gif scripts/journey.txt >/dev/null
	@ls -l docs/month-view.png docs/day-page.png docs/journey.gif

clean:
	rm -rf build build-asan build-bench build-web build-fuzz build-deb dist
