#!/usr/bin/env python3
"""Checks the operations of the vehicle service definition: their number, the
interface order (names sorted without case, digits compared as characters),
the session id first in every operation under its two spellings, and the
wire names and classes that differ between the generations of one family.

    check_operations.py TOOLS_DIR hvVehicles.svcdef COMMON_DIR
"""
import os
import sys

sys.path.insert(0, sys.argv[1])
import servicegen  # noqa: E402


def main():
    loader = servicegen.Loader([os.path.abspath(sys.argv[3])], os.path.dirname(sys.argv[1]))
    lib = loader.load(sys.argv[2])
    services = {d.name: d for d in lib.decls if d.what == "service"}
    failures = []

    def check(ok, text):
        if not ok:
            failures.append(text)

    svc = services["hvVehicleServices"]
    check(svc.interface == "IhvVehicleServices", "interface name")
    check(svc.guid == "{113CF6D7-74CA-46F7-8093-32587821A965}", "interface identifier")
    da = services["hvVehicleDAServices"]
    check(da.guid == "{18CB7B52-F9C9-4E4E-9A4F-543BC152635C}" and not da.operations, "data-framework service")

    ops = svc.operations
    names = [op.name for op in ops]
    check(len(ops) == 150, "150 operations, found %d" % len(ops))
    check(names == sorted(names, key=str.upper), "operations in interface order")
    check(len({n.upper() for n in names}) == len(names), "operation names unique")
    by_name = {op.name: op for op in ops}

    for op in ops:
        direction, p = op.params[0]
        check(direction == "in" and p.name in ("SessionID", "SessionId") and p.type_name == "String",
              "%s: the session id comes first" % op.name)
    first = [op.params[0][1] for op in ops]
    check(sum(p.name == "SessionID" for p in first) == 61, "61 operations send SessionID")
    check(sum(p.name == "SessionId" for p in first) == 89, "89 operations send SessionId")
    check(sum(op.result is not None for op in ops) == 65, "65 operations have a Boolean result")
    check(all(op.result is None or (op.result.name == "Result" and op.result.type_name == "Boolean")
              for op in ops), "every result is the Boolean Result")

    def params(name):
        if name not in by_name:
            return "missing"
        return [(d, f.name, f.type_name) for d, f in by_name[name].params]

    expected = {
        "GetAttributeGroups": [("in", "SessionID", "String"), ("in", "ParentCategoryID", "Integer"),
                               ("in", "ParentGroupsID", "Integer"), ("in", "SubGroups", "Boolean"),
                               ("in", "SubAttributes", "Boolean"), ("out", "GroupList", "hvAttributeGroupArray")],
        "GetAttributePickItems": [("in", "SessionID", "String"), ("in", "FieldTypeID", "Integer"),
                                  ("out", "PickList", "hvAttributePickItemArray")],
        "SearchAttributes": [("in", "SessionID", "String"), ("in", "VehicleID", "Integer"),
                             ("in", "SearchTerm", "String"), ("in", "MeraLevel", "Integer"),
                             ("out", "SearchCategories", "hvSearchCategoryArray")],
        "GetAttributeValues2": [("in", "SessionId", "String"), ("in", "VehicleId", "Integer"),
                                ("in", "LocalValues", "Boolean"), ("inout", "ValueList", "hvAttributeValueArray"),
                                ("out", "LocalValueList", "hvAttributeValueArray")],
        "AddVehiclesByName": [("in", "SessionId", "String"), ("inout", "Vehicles", "hvVehicleDescriptorArray"),
                              ("out", "ExistingVehicles", "hvStringArray")],
        "GetVehiclesViewedByCompany": [("in", "SessionId", "String"), ("in", "CompanyId", "Integer"),
                                       ("in", "StartDate", "DateTime"), ("in", "EndDate", "DateTime"),
                                       ("out", "VehicleViews", "hvVehicleViewArray")],
        "GetBestVehicleId": [("in", "SessionId", "String"), ("in", "Make", "String"), ("in", "Model", "String"),
                             ("in", "Year", "String"), ("in", "BodyType", "String"),
                             ("in", "TrimLevel", "String"), ("out", "VehicleId", "Integer")],
        "GetVehicleBodyTypesDown2": [("in", "SessionId", "String"), ("in", "MakeId", "Integer"),
                                     ("in", "ModelId", "Integer"), ("in", "Year", "Integer"),
                                     ("out", "BodyTypes", "hvVehicleBodyTypeArray"), ("out", "Trims", "hvStringArray"),
                                     ("out", "SteeringSides", "hvSteeringSideArray")],
        "GetVehicleBrowse4": [("in", "SessionId", "String"), ("in", "MakeId", "Integer"),
                              ("out", "VehicleBrowse", "hvVehicleBrowse5Array")],
        "GetDataStatistics": [("in", "SessionId", "String"), ("in", "StatisticType", "hvStatisticType"),
                              ("out", "Statistics", "hvStatisticArray")],
        "AddAdvisory": [("in", "SessionId", "String"), ("in", "Advisory", "hvAdvisory")],
        "DeleteAttribute": [("in", "SessionID", "String"), ("in", "AttributeID", "Integer")],
        "GetUpdatedDataCounts": [("in", "SessionID", "String"), ("out", "DataCounts", "hvDataCounts")],
    }
    for name, want in expected.items():
        check(params(name) == want, "parameters of %s: %s" % (name, params(name)))
    check("DeleteAttribute" in by_name and by_name["DeleteAttribute"].result is not None
          and "AddAdvisory" in by_name and by_name["AddAdvisory"].result is None,
          "results of DeleteAttribute and AddAdvisory")

    families = {
        "GetVehicleValues": ("hvVehicleRequest", "hvVehicleResult"),
        "GetVehicleValues2": ("hvVehicleRequest", "hvVehicleResult2"),
        "GetVehicleValues3": ("hvVehicleRequest2", "hvVehicleResult3"),
        "GetVehicleValues4": ("hvVehicleRequest3", "hvVehicleResult3"),
        "GetVehicleValues5": ("hvVehicleRequest4", "hvVehicleResult3"),
        "GetVehicleValues6": ("hvVehicleRequest4", "hvVehicleResult4"),
        "GetVehicleValues7": ("hvVehicleRequest4", "hvVehicleResult5"),
        "GetVehicleValues8": ("hvVehicleRequest5", "hvVehicleResult6"),
        "GetVehicleValues9": ("hvVehicleRequest6", "hvVehicleResult7"),
        "GetVehicleValues10": ("hvVehicleRequest7", "hvVehicleResult8"),
        "GetVehicleValues11": ("hvVehicleRequest8", "hvVehicleResult9"),
        "GetVehicleValues12": ("hvVehicleRequest9", "hvVehicleResult10"),
        "GetVehicleValues13": ("hvVehicleRequest9", "hvVehicleResult11"),
        "GetVehicleValues14": ("hvVehicleRequest9", "hvVehicleResult12"),
        "GetMultipleStructures": ("hvStructureRequest", "hvStructureResult"),
        "GetMultipleStructures2": ("hvStructureRequest2", "hvStructureResult2"),
        "GetMultipleStructures3": ("hvStructureRequest2", "hvStructureResult3"),
        "GetMultipleStructures4": ("hvStructureRequest3", "hvStructureResult4"),
    }
    for name, (request, result) in families.items():
        out = "Values" if name.startswith("GetVehicleValues") else "Structures"
        want = [("in", "SessionId", "String"), ("in", "Request", request), ("out", out, result)]
        check(params(name) == want and by_name[name].result is None, "family member %s: %s" % (name, params(name)))

    for f in failures:
        print("FAILED: " + f)
    print("%d operations checked, %d failures" % (len(ops), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
