#!/usr/bin/env python3
"""Checks the order in which the generated scheduling unit registers and
unregisters its classes: the 19 records and the 10 arrays in the unit's
order, then the proxy class, then the three enumerations with their value
names (each the identifier itself); removal in the same order.

    check_registration.py TOOLS_DIR hvScheduling.svcdef COMMON_DIR
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, sys.argv[1])
import servicegen  # noqa: E402

RECORDS = ("hvScheduledInstall hvScheduledVehicle hvEmployee hvScheduledInstall2 hvScheduledVehicle2 hvInstallBay "
           "hvSchedulingOptions hvWorkDays hvLinkedTransaction hvScheduledInstall3 hvScheduledInstall4 "
           "hvScheduledVehicle3 hvScheduledInstall5 hvSchedulingOptions2 hvBayInstallers hvQBProductUpc "
           "hvSchedulingOptions3 hvShowTimeAs hvInstallLabels").split()
ARRAYS = ("hvEmployeeArray hvInstallBayArray hvScheduledInstallArray hvScheduledInstall2Array "
          "hvLinkedTransactionArray hvScheduledInstall3Array hvScheduledInstall4Array hvScheduledInstall5Array "
          "hvBayInstallersArray hvQBProductUpcArray").split()
ENUMS = [("hvStartOfWeek", "swSystem swSunday swMonday swTuesday swWednesday swThursday swFriday swSaturday"),
         ("hvSearchInstallsBy", "sbWorkOrderId sbAppointmentText sbVINNumber"),
         ("hvTransactionType", "ttEstimate ttWorkOrder ttInvoice")]


def body(text, function):
    m = re.search(r"^void %s\(\) \{\n(.*?)^\}" % function, text, re.S | re.M)
    return [line.strip() for line in m.group(1).splitlines() if line.strip()] if m else []


def expected(prefix):
    out = ["%sROClass(%s::ClassInfo());" % (prefix, c) for c in RECORDS + ARRAYS]
    out.append("%sProxyClass(ThvSchedulingServices_Proxy::ProxyClassInfo());" % prefix)
    for name, values in ENUMS:
        if prefix == "Register":
            out.append("RegisterEnumeration(%s_TypeInfo());" % name)
            out += ['RegisterEnumerationValueName("%s", "%s", "%s");' % (name, v, v) for v in values.split()]
        else:
            out.append('UnregisterEnumerationValueNames("%s");' % name)
            out.append("UnregisterEnumeration(%s_TypeInfo());" % name)
    return out


def main():
    tools, definition, common = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as out:
        loader = servicegen.Loader([os.path.abspath(common)], os.path.dirname(os.path.abspath(tools)))
        servicegen.generate(loader.load(definition), out, "remote/scheduling")
        with open(os.path.join(out, "hvScheduling_Intf.cpp"), encoding="utf-8") as f:
            text = f.read()
    failures = 0
    for function, prefix in (("Register", "Register"), ("Unregister", "Unregister")):
        got, want = body(text, function), expected(prefix)
        if got != want:
            failures += 1
            print("FAILED: %s() runs" % function)
            for line in got:
                print("  " + line)
    print("%d of 2 registration orders as expected" % (2 - failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
