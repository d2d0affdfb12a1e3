# Wine for the tests of the Windows programs in $win (sourced): the build's quiet prefix
# unless WINEPREFIX names another, and the wine64 loader in $wine.
export WINEPREFIX="${WINEPREFIX:-$win/wine-prefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64)"
