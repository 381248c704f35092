# make run   : install what is missing, build, start the host program on the demo ledger
# make test  : the same set-up, then the whole test suite (with a throwaway PostgreSQL server)
# make package : the Debian packages vcatset and vcatset-dev, in $(BUILD)/packages
# make bench : the benchmarks
# make fuzz  : a bounded libFuzzer run (60 s) over the account-list rules, in its own clang build
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: deps configure build run test package bench fuzz clean

deps:
	bash scripts/install-deps

configure: deps
	cmake --preset default -B $(BUILD) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/vcatset $(ARGS)

# The package test installs into /usr: only as root on Debian, and after the suites, never beside them.
test: build
	QT_QPA_PLATFORM=offscreen bash scripts/with-test-postgres \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@if [ "$$(id -u)" -eq 0 ] && [ -f /etc/debian_version ]; then \
	  $(MAKE) --no-print-directory package && bash scripts/test-packages $(BUILD); \
	else echo "package test skipped: it needs root on Debian"; fi

package: build
	cmake --build $(BUILD) --target package

bench: build
	QT_QPA_PLATFORM=offscreen bash scripts/with-test-postgres bash scripts/run-bench $(BUILD)

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz: deps
	cmake --preset default -B $(FUZZ_BUILD) -DVCAT_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_codes
	mkdir -p $(FUZZ_BUILD)/fuzz-corpus
	$(FUZZ_BUILD)/tests/reliability/fuzz_codes -max_total_time=$(FUZZ_SECONDS) -max_len=400 \
	  -artifact_prefix=$(FUZZ_BUILD)/ \
	  $(FUZZ_BUILD)/fuzz-corpus tests/reliability/fuzz-seeds

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
