# Shared by ./play, ./test and ./sim: installs the Debian packages a command needs and picks
# the number of build jobs. Sourced, not run.
#
# The package check costs a dpkg query per package, so a command makes it only when its build
# folder is missing or the list it needs changed since the last check (rumblox_configure): on
# a built tree the commands start at once.

# What a native build (game, scenario runner, tests, benchmarks) needs.
RUMBLOX_PACKAGES_NATIVE=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev
    libglfw3-dev libgles-dev libegl-dev libopenal-dev libstb-dev fonts-dejavu-core
    gnuplot-nox
    # Mesa's software GL for the render benchmark's headless context (EGL surfaceless).
    libegl-mesa0 libgl1-mesa-dri
)
# The web build on top of the native tools (the page is served by node; terser minifies its script).
RUMBLOX_PACKAGES_WEB=(emscripten node-terser)
# Only the whole test run needs these: desktop screenshots, the browser, the format check.
# The fuzz stage: clang 14 with libFuzzer and the sanitizer runtimes.
RUMBLOX_PACKAGES_TEST=(xvfb xauth chromium clang-format clang-14 libclang-rt-14-dev)
RUMBLOX_PACKAGES=("${RUMBLOX_PACKAGES_NATIVE[@]}" "${RUMBLOX_PACKAGES_WEB[@]}" "${RUMBLOX_PACKAGES_TEST[@]}")

# rumblox_install_packages [PACKAGE...]: installs the missing ones (default: every package).
rumblox_install_packages() {
    local wanted=("$@")
    ((${#wanted[@]})) || wanted=("${RUMBLOX_PACKAGES[@]}")
    local missing=()
    local pkg
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    # Node.js may come from another vendor whose package bundles npm (and conflicts with
    # Debian's npm): the commands are what matter. Only the web build and the tests use them.
    if [[ " ${wanted[*]} " == *" emscripten "* ]]; then
        command -v node >/dev/null 2>&1 || missing+=(nodejs)
        command -v npm >/dev/null 2>&1 || missing+=(npm)
    fi
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "== installing Debian packages: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# rumblox_check_packages "PRESET..." PACKAGE...: checks (and installs) the packages only when
# one of the presets' build folders is missing or older than CMakePresets.json, or the list
# differs from the one checked last time; later changes to the CMake files are ninja's to notice. Sets RUMBLOX_CHECKED=1 when it
# checked. Prints on stderr (the scenario runner's stdout is JSON).
rumblox_check_packages() {
    local presets=$1
    shift
    local want="$*" preset ready=1
    local stamp="build/.rumblox-packages-${presets// /-}"
    RUMBLOX_CHECKED=0
    for preset in $presets; do
        [[ -f "build/$preset/build.ninja" ]] || ready=0
    done
    if ((ready)) && [[ -f "$stamp" && ! CMakePresets.json -nt "$stamp" && "$(<"$stamp")" == "$want" ]]; then
        return 0
    fi
    rumblox_install_packages "$@" >&2
    mkdir -p build
    printf '%s' "$want" >"$stamp"
    RUMBLOX_CHECKED=1
}

# rumblox_configure PRESET PACKAGE...: build/PRESET configured, with its packages checked as
# above.
rumblox_configure() {
    local preset=$1
    shift
    rumblox_check_packages "$preset" "$@"
    if ((RUMBLOX_CHECKED)); then
        cmake --preset "$preset" >/dev/null
    fi
}

# rumblox_build PRESET TARGET FILE: builds TARGET (whose output is FILE) unless nothing under
# the sources, assets or build files changed since the last build through here (a file added
# or removed changes its folder's time too): on a built tree even ninja's no-op pass, with
# its glob checks, is skipped. The mark is taken before the build starts, so an edit made
# while it runs is seen next time. Build output goes to stderr.
rumblox_build() {
    local preset=$1 target=$2 file=$3
    local mark="build/$preset/.rumblox-built-$target"
    if [[ -x "$file" && -f "$mark" &&
        -z "$(find src assets cmake CMakeLists.txt CMakePresets.json -newer "$mark" -print -quit 2>/dev/null)" ]]; then
        return 0
    fi
    touch "$mark.next"
    cmake --build --preset "$preset" -j "$RUMBLOX_JOBS" --target "$target" >&2
    mv -f "$mark.next" "$mark"
}

# npm ci only when the installed playwright-core differs from the lock file's.
rumblox_install_node_modules() {
    local want have
    want=$(node -p "require('./package-lock.json').packages['node_modules/playwright-core'].version")
    have=$(node -p "try { require('./node_modules/playwright-core/package.json').version } catch (e) { '' }")
    if [[ "$want" != "$have" ]]; then
        echo "== npm ci (playwright-core $want)"
        npm ci --no-audit --no-fund
    fi
}

RUMBLOX_JOBS=$(nproc 2>/dev/null || echo 2)

# The web toolchain runs node scripts that need Debian's node modules.
export NODE_PATH=/usr/share/nodejs
