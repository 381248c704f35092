# make run   : install what is missing, build, start the host program on the demo ledger
# make test  : the same set-up, then the whole test suite (with a throwaway PostgreSQL server)
# make bench : the benchmarks
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	bash scripts/install-deps

configure: deps
	cmake --preset default -B $(BUILD) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/vcatset $(ARGS)

test: build
	QT_QPA_PLATFORM=offscreen bash scripts/with-test-postgres \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	QT_QPA_PLATFORM=offscreen bash scripts/with-test-postgres bash scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD)
