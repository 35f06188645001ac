# Thin wrapper over the CMake presets.
#   make run            build, then run mpeph on the sample ELS.IN (interactive)
#   make test           build, then run every test
#   make bench          build, then run the benchmarks
# PRESET selects the build (release, debug, asan); OBJECT the sample for `make run`.

PRESET ?= release
OBJECT ?= 01_ceres
BUILD := build/$(PRESET)
RUN_DIR := examples/run

.PHONY: all configure build run test bench clean

all: build

configure:
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build $(BUILD)

run: build
	@mkdir -p $(RUN_DIR)
	@cp examples/$(OBJECT).ELS.IN $(RUN_DIR)/ELS.IN
	@echo "mpeph on examples/$(OBJECT).ELS.IN (press return at each of the two questions for the default table);"
	@echo "the table is also written to $(RUN_DIR)/EPH.OUT"
	@cd $(RUN_DIR) && ../../$(BUILD)/mpeph; status=$$?; echo "(exit status $$status)"

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $$(nproc)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf build $(RUN_DIR)
