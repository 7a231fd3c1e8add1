# Third-party libraries, all from Debian packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(BOTAN REQUIRED IMPORTED_TARGET botan-2)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Grid exports write workbooks; the tests read them back unzipped.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
if(TORVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(TORVANE_BUILD_APP)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network Test Pdf PdfWidgets Charts)
  set(CMAKE_AUTOMOC ON)
  # Qt Test defines QT_TESTCASE_SOURCEDIR and QT_TESTCASE_BUILDDIR, the
  # clone's folders, for QFINDTESTDATA and QTEST_MAIN, which the tests do not
  # use (they run under GoogleTest and find their files at run time). Without
  # them no compile command names the clone, so a second clone's compiles hit
  # the compiler cache directly.
  get_target_property(torvane_qt_test Qt6::Test ALIASED_TARGET)
  if(NOT torvane_qt_test)
    set(torvane_qt_test Qt6::Test)
  endif()
  get_target_property(definitions ${torvane_qt_test} INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_(SOURCE|BUILD)DIR=")
  set_target_properties(${torvane_qt_test} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
endif()
# The system's Python, which has the Debian packages install-deps installs: a
# version manager's shim earlier on the PATH costs half a second or more to
# start, and the build runs Python for every generated service and every moc.
if(NOT Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "Python interpreter")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
