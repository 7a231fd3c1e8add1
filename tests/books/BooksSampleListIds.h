#pragma once
// List IDs of the sample company file's customers, items, sales tax codes and
// payment methods, as the tests against the package name them.

namespace torvane::test {

inline constexpr const char* kHollis = "80000001-1260000001";      // Hollis, Grant
inline constexpr const char* kBrightwater = "80000003-1260000003"; // Brightwater Realty
inline constexpr const char* kHeadUnit = "80000101-1263104401";    // "Head Units:DDX-7700": inventory, taxable, 549.00
inline constexpr const char* kLabor = "80000E11-1251000011";       // "Labor": service, 85.00, not taxable
inline constexpr const char* kTaxable = "80000001-1250000001";
inline constexpr const char* kNotTaxable = "80000002-1250000002";
inline constexpr const char* kSpringfieldTax = "80000E04-1251000004"; // 7.25 %
inline constexpr const char* kVisa = "80000063-1250000303";
inline constexpr const char* kCustomerPickup = "80000081-1250000501"; // ship method
inline constexpr const char* kUpsGround = "80000082-1250000502";      // ship method

} // namespace torvane::test
