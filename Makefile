# KELDO: the two commands of README.md, and the benchmarks.
JOBS ?= $(shell nproc)
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
RUN_DIR := build/run
CMAKE_CONFIG := cmake -G Ninja -Wno-dev

.PHONY: deps run test bench release debug clean

deps:
	@scripts/install-deps

release: deps
	@$(CMAKE_CONFIG) -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DKELDO_BUILD_TESTS=OFF -DKELDO_BUILD_BENCH=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target keldo keldo-tool

debug: deps
	@$(CMAKE_CONFIG) -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug -DKELDO_SANITIZE=ON -DKELDO_WERROR=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

run: release
	@mkdir -p $(RUN_DIR)
	@cd $(RUN_DIR) && { test -f LEVEL.kld || ../release/keldo-tool make-sample-data .; }
	cd $(RUN_DIR) && ../release/keldo LEVEL.kld

test: debug
	cd $(DEBUG_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: release
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	@for b in $(RELEASE_DIR)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf build
