# Vellaro: two commands, `make run` and `make test`. Messages are in French.
# `make fuzz` runs the readers' fuzz targets (clang, libFuzzer).

# The absolute source folder, so that `make -f .../Makefile run` works from anywhere.
SRC := $(abspath $(dir $(lastword $(MAKEFILE_LIST))))

BUILD      ?= $(SRC)/build
SAN_BUILD  ?= $(SRC)/build-sanitize
FUZZ_BUILD ?= $(SRC)/build-fuzz
BUILD_TYPE ?= RelWithDebInfo
PREFIX     ?= /usr/local
DESTDIR    ?=
# Longest wait for the package lock, in seconds.
APT_ATTENTE ?= 300
APT_VERROUS := /var/lib/dpkg/lock(-frontend)?|/var/lib/apt/lists/lock|/var/cache/apt/archives/lock

PACKAGES := g++ cmake ninja-build qt6-base-dev qt6-translations-l10n \
            fonts-liberation fonts-liberation2 fonts-dejavu-core \
            xvfb xauth poppler-utils dpkg-dev desktop-file-utils appstream lintian \
            pkg-config libmseed-dev mseed2sac sac2mseed
# Only for `make fuzz`: Debian's clang and its runtime of the same version
# (libFuzzer, the sanitizers), so that `make test` needs no clang.
FUZZ_PACKAGES := clang libclang-rt-dev
# Seconds per target; the targets to run (empty: all); a libmseed.a built with
# the sanitizers (tools/fuzz/libmseed-asan.sh; empty: the system's).
FUZZ_SECONDES ?= 600
FUZZ_CIBLES   ?=
FUZZ_LIBMSEED ?=

.PHONY: run test test-sanitize bench deps deps-fuzz build build-sanitize fuzz install package clean

# Another program (often the automatic updates of a freshly started PC) may hold
# the package lock: apt waits for it up to APT_ATTENTE seconds, after saying so.
deps: LISTE = $(PACKAGES)
deps-fuzz: LISTE = $(FUZZ_PACKAGES)
deps deps-fuzz:
	@missing=""; \
	for p in $(LISTE); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Paquets manquants :$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; \
	  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then SUDO="sudo"; \
	  else \
	    echo "Impossible d'installer les paquets (ni administrateur ni sudo). Faites lancer :"; \
	    echo "  sudo apt-get update && sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	  attente=0; \
	  while lslocks -n -o PATH 2>/dev/null | grep -qxE '$(APT_VERROUS)'; do \
	    if [ $$attente = 0 ]; then \
	      echo "Un autre programme installe des paquets (mises à jour automatiques ?)."; \
	      echo "Vellaro attend qu'il ait fini, $(APT_ATTENTE) secondes au plus..."; \
	    elif [ $$((attente % 30)) = 0 ]; then echo "Toujours en attente ($$attente s)..."; fi; \
	    if [ $$attente -ge $(APT_ATTENTE) ]; then \
	      echo "Le gestionnaire de paquets est toujours occupé : relancez la commande plus tard."; exit 1; \
	    fi; \
	    sleep 5; attente=$$((attente + 5)); \
	  done; \
	  echo "Mise à jour de la liste des paquets..."; \
	  $$SUDO apt-get -o DPkg::Lock::Timeout=$(APT_ATTENTE) update -qq || \
	    { echo "Échec de la mise à jour de la liste des paquets (verrou toujours pris ou réseau absent)."; exit 1; }; \
	  echo "Installation de :$$missing"; \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get -o DPkg::Lock::Timeout=$(APT_ATTENTE) \
	    install -y -qq$$missing || \
	    { echo "Échec de l'installation des paquets :$$missing"; exit 1; }; \
	fi

$(BUILD)/build.ninja: | deps
	@echo "Configuration de la compilation dans $(BUILD)/..."
	@cmake -S $(SRC) -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null || \
	  { echo "Échec de la configuration (CMake)."; exit 1; }

build: deps $(BUILD)/build.ninja
	@echo "Compilation de tout Vellaro, tests compris..."
	@cmake --build $(BUILD) || { echo "Échec de la compilation."; exit 1; }

# Only the program, so that a first start does not wait for the tests; the
# program finds its texts wherever it is started from.
run: deps $(BUILD)/build.ninja
	@echo "Compilation de Vellaro..."
	@cmake --build $(BUILD) --target vellaro vellaro-cli || { echo "Échec de la compilation."; exit 1; }
	@echo "Démarrage de Vellaro."
	@$(BUILD)/vellaro

test: build
	@echo "Lancement des tests..."
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure || \
	  { echo "Des tests ont échoué."; exit 1; }
	@echo "Tous les tests ont réussi."

$(SAN_BUILD)/build.ninja: | deps
	cmake -S $(SRC) -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLARO_SANITIZE=ON

build-sanitize: deps $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD)

# A sanitizer's report exits with 23, a code the command line never uses, so
# that a leak on a refusal path (exit 1) cannot pass for the refusal.
test-sanitize: build-sanitize
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:exitcode=23 \
	  LSAN_OPTIONS=suppressions=$(SRC)/tests/lsan.supp:print_suppressions=0:exitcode=23 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=23 \
	  ctest --output-on-failure

# Each target runs FUZZ_SECONDES from its seeds (tests/fuzz/corpus/), which it
# only reads; what it learns stays in $(FUZZ_BUILD)/tests/fuzz/travail/, a
# crashing input in .../trouvailles/.
fuzz: deps deps-fuzz
	@cmake -S $(SRC) -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DVELLARO_FUZZ=ON -DVELLARO_FUZZ_LIBMSEED="$(FUZZ_LIBMSEED)" >/dev/null || \
	  { echo "Échec de la configuration (CMake) du fuzzing."; exit 1; }
	@cmake --build $(FUZZ_BUILD) --target fuzz || { echo "Échec de la compilation des cibles de fuzzing."; exit 1; }
	@cd $(FUZZ_BUILD)/tests/fuzz && for c in $(or $(FUZZ_CIBLES),$$(cat cibles.txt)); do \
	  mkdir -p travail/$$c trouvailles; \
	  echo "Fuzzing de $$c pendant $(FUZZ_SECONDES) s..."; \
	  ./fuzz_$$c -max_total_time=$(FUZZ_SECONDES) -timeout=25 -max_len=65536 -print_final_stats=1 \
	    -artifact_prefix=trouvailles/$$c- travail/$$c $(SRC)/tests/fuzz/corpus/$$c >journal-$$c.txt 2>&1 || \
	    { tail -n 40 journal-$$c.txt; \
	      echo "Le fuzzing de $$c a trouvé une faute : entrée dans $(FUZZ_BUILD)/tests/fuzz/trouvailles/."; exit 1; }; \
	  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' journal-$$c.txt; \
	  if grep -q 'runtime error' journal-$$c.txt; then \
	    echo "Comportements indéfinis signalés dans libmseed (sans arrêt) :"; grep 'runtime error' journal-$$c.txt; fi; \
	done

bench: build
	$(BUILD)/bench/vellaro-bench

# sudo make install, or make install PREFIX=... DESTDIR=... for a staged copy.
install: deps $(BUILD)/build.ninja
	@echo "Compilation de Vellaro..."
	@cmake --build $(BUILD) --target vellaro vellaro-cli || { echo "Échec de la compilation."; exit 1; }
	@echo "Installation dans $(DESTDIR)$(PREFIX)..."
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" >/dev/null || \
	  { echo "Échec de l'installation (droits d'écriture dans $(DESTDIR)$(PREFIX) ?)."; exit 1; }
	@echo "Vellaro est installé dans $(DESTDIR)$(PREFIX)."

package: deps $(BUILD)/build.ninja
	@echo "Compilation de Vellaro..."
	@cmake --build $(BUILD) --target vellaro vellaro-cli || { echo "Échec de la compilation."; exit 1; }
	@echo "Construction du paquet Debian..."
	@cd $(BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; echo "Échec de la construction du paquet."; exit 1; }
	@echo "Paquet prêt :" $(BUILD)/vellaro_*.deb
	@echo "Installez-le avec : sudo apt install $$(ls $(BUILD)/vellaro_*.deb | head -n 1)"

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
