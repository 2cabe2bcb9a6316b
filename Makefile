# The README's commands: `make demo` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local

.PHONY: all deps configure test test-normal asan-build test-asan test-fuzz fuzz fuzz-build fuzz-differential demo bench bench-micro install uninstall clean web serve test-web

all: configure
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@bash scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

test: test-normal test-asan test-fuzz

test-normal: all
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

asan-build: deps
	@test -f $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKAVRIN_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)

test-asan: asan-build
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j$(JOBS)

# The fuzzing harnesses (fuzz/): a clang build of their own. `make test`
# replays their seed inputs and saved findings; `make fuzz` fuzzes each
# harness for FUZZ_SECONDS.
fuzz-build: deps
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CXX=clang++ cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

test-fuzz: fuzz-build
	@bash scripts/fuzz.sh replay $(FUZZ_BUILD)

fuzz: fuzz-build fuzz-differential
	@bash scripts/fuzz.sh run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Generated scripts run by the sanitizer build's kavrin and kavrin_uncached,
# then by its kavrin_stress (every routine compiled at once) and
# kavrin_uncached, everything they do compared (tests/differential/);
# findings are saved in $(ASAN_BUILD)/findings-differential.
fuzz-differential: asan-build
	cmake --build $(ASAN_BUILD) --target kavrin_uncached kavrin_stress
	ASAN_OPTIONS=detect_leaks=1 nice -n 19 $(ASAN_BUILD)/kavrin_differential run $(ASAN_BUILD)/kavrin \
	  $(ASAN_BUILD)/kavrin_uncached $(FUZZ_SECONDS) $(ASAN_BUILD)/findings-differential
	ASAN_OPTIONS=detect_leaks=1 nice -n 19 $(ASAN_BUILD)/kavrin_differential run $(ASAN_BUILD)/kavrin_stress \
	  $(ASAN_BUILD)/kavrin_uncached $(FUZZ_SECONDS) $(ASAN_BUILD)/findings-differential 500000

demo: all
	@bash scripts/demo.sh $(BUILD)

# Each benchmark script beside its Python and Lua equivalents: CPU times,
# ratios and whether the outputs match.
bench: all
	bash bench/side_by_side.sh $(BUILD)/kavrin $(BUILD)/qel

# The micro-benchmarks of the libraries and the interpreter.
bench-micro: all
	cmake --build $(BUILD) --target kavrin_bench -j$(JOBS)
	$(BUILD)/kavrin_bench

# The playground: a static site in $(BUILD)/web with kavrin and qel compiled
# to WebAssembly; `make serve` serves it at http://localhost:$(PORT)/,
# cross-origin isolated (scripts read what the user types as they run).
PORT ?= 8000
web:
	@bash scripts/install-web-deps.sh
	bash scripts/web-build.sh $(BUILD) $(JOBS)

serve: web
	python3 scripts/web-serve.py $(BUILD)/web $(PORT)

# The playground's tests: the end-to-end cases against the WebAssembly
# programs under node, and the page in headless Chromium.
test-web: all
	@bash scripts/install-web-deps.sh test
	bash scripts/web-build.sh $(BUILD) $(JOBS)
	bash scripts/web-test.sh $(BUILD)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@test -f $(BUILD)/install_manifest.txt && xargs rm -fv < $(BUILD)/install_manifest.txt || echo "nothing installed from $(BUILD)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
