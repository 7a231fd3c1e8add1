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
# The library listens with a backlog of 5: clients that connect at once (all
# of them reconnecting when their kept-alive connections close together)
# overflow it and wait a second for the retry. The system's most instead;
# set on the target so that every file including the header agrees.
set_property(TARGET PkgConfig::HTTPLIB APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
  CPPHTTPLIB_LISTEN_BACKLOG=SOMAXCONN)
if(TORVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(TORVANE_BUILD_APP)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network Test)
  set(CMAKE_AUTOMOC ON)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
