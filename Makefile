# Thin wrapper over the CMake presets.
#   make run            build, then run mpeph on the sample ELS.IN (interactive)
#   make test           build, then run every test
#   make bench          build, then run the benchmarks
#   make install        build the programs, install them with their manual pages
#                       and documents under PREFIX (default /usr/local)
#   make uninstall      remove what `make install` put under PREFIX
# PRESET selects the build (release, debug, ci, asan); OBJECT the sample for
# `make run`; DESTDIR stages an installation (for packaging).

PRESET ?= release
OBJECT ?= 01_ceres
BUILD := build/$(PRESET)
RUN_DIR := examples/run
PREFIX ?= /usr/local

.PHONY: all configure build programs run test bench install uninstall clean

all: build

configure:
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build $(BUILD)

# The installed programs alone, without the tests and benchmarks.
programs: configure
	cmake --build $(BUILD) --target programs

# Builds mpeph alone and ends with mpeph's own exit status.
run: configure
	@cmake --build $(BUILD) --target mpeph
	@mkdir -p $(RUN_DIR)
	@cp examples/$(OBJECT).ELS.IN $(RUN_DIR)/ELS.IN
	@echo "mpeph on examples/$(OBJECT).ELS.IN (press return at each of the two questions for the default table);"
	@echo "the table is also written to $(RUN_DIR)/EPH.OUT"
	@cd $(RUN_DIR) && ../../$(BUILD)/mpeph; status=$$?; echo "(exit status $$status)"; exit $$status

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $$(nproc)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

install: programs
	DESTDIR="$(DESTDIR)" cmake/install.sh install $(BUILD) "$(PREFIX)"

uninstall: programs
	DESTDIR="$(DESTDIR)" cmake/install.sh uninstall $(BUILD) "$(PREFIX)"

clean:
	rm -rf build $(RUN_DIR)
