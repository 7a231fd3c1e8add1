#pragma once
// The maker's web and mail addresses the program shows and opens. They are
// deployment values: a real deployment replaces them.
namespace torvane {

inline constexpr const char* kMakerWebSiteAddress = "https://www.quillmark.example/";
inline constexpr const char* kMECPDocumentsAddress = "https://www.quillmark.example/mecp/";
inline constexpr const char* kUACHelpAddress = "https://www.quillmark.example/help/user-account-control";
inline constexpr const char* kAccountingUACNoteAddress = "https://www.quillmark.example/help/accounting-uac";
inline constexpr const char* kSoftwareSupportAddress = "support@quillmark.example";
inline constexpr const char* kVehicleSupportAddress = "vehicles@quillmark.example";
inline constexpr const char* kSolutionsAddress = "solutions@quillmark.example";

} // namespace torvane
