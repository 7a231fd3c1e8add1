#pragma once
// Where everything sits on a printed work order, invoice or estimate: a
// letter page in design pixels at 96 per inch, one table for the three kinds
// of page and the blocks they share.
#include <array>
#include <string_view>

namespace torvane {

enum class TPrintPageKind { WorkOrder, Invoice, Estimate };

struct TPrintRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    constexpr int Right() const { return Left + Width; }
    constexpr int Bottom() const { return Top + Height; }
};

// What differs between the three kinds of page.
struct TPrintPageLayout {
    TPrintPageKind Kind;
    int PageWidth;
    int LinesPerPage;
    int GridHeight;
    std::string_view Title;
    std::string_view NumberCaption;
    bool CustomerMessage; // the message line below the grid
    bool VehicleNotes;    // the vehicle's notes follow the appointment's
    bool Terms;
    bool PaymentLines;
    bool CheckIn; // the vehicle check-in block with the signature line
    bool EmailPrefix;
};

inline constexpr int kPrintPageHeight = 960;
inline constexpr int kPrintDesignDpi = 96;

const TPrintPageLayout& PrintPageLayout(TPrintPageKind kind);

// The blocks every kind places alike.
inline constexpr TPrintRect kCompanyBlock{8, 8, 348, 98};
inline constexpr int kTitleRight = 705;
inline constexpr int kTitleTop = 8;
inline constexpr int kTitleFontPixels = 35;
inline constexpr TPrintRect kNameAddressBox{8, 110, 347, 121};
inline constexpr TPrintRect kVehicleBox{359, 110, 345, 121};
inline constexpr TPrintRect kAppointmentBox{8, 237, 347, 111};
inline constexpr TPrintRect kWorkBox{359, 237, 345, 111};
inline constexpr int kGridLeft = 9;
inline constexpr int kGridTop = 354;
inline constexpr int kGridWidth = 696;
inline constexpr int kGridHeaderHeight = 20;
inline constexpr int kCustomerMessageWidth = 689;
inline constexpr int kNotesWidth = 475;
inline constexpr TPrintRect kTermsBox{8, 889, 475, 62};
inline constexpr TPrintRect kCheckInBlock{0, 764, 713, 187};
inline constexpr int kBoxCaptionHeight = 15;
inline constexpr int kBoxCaptionFontPixels = 12;
inline constexpr int kCompanyNameFontPixels = 16;
inline constexpr int kTextFontPixels = 11;
inline constexpr int kCheckBoxSize = 13;
// Odd grid rows are this light grey (red, green and blue alike).
inline constexpr int kOddRowGrey = 228;

struct TPrintHeaderBox {
    std::string_view Caption; // empty: the kind's number caption
    int Left;
    int Width;
};
inline constexpr int kHeaderBoxTop = 66;
inline constexpr int kHeaderBoxHeight = 39;
inline constexpr std::array<TPrintHeaderBox, 4> kHeaderBoxes = {{
    {"Date", 360, 87},
    {"", 452, 79},
    {"P.O. No.", 536, 79},
    {"Page No.", 620, 85},
}};

struct TPrintGridColumn {
    std::string_view Caption;
    int Width;
    bool RightAligned;
};
inline constexpr std::array<TPrintGridColumn, 6> kItemGridColumns = {{
    {"Item", 127, false},
    {"Description", 257, false},
    {"Quantity", 84, true},
    {"Rate", 78, true},
    {"Amount", 120, true},
    {"", 25, false},
}};

// The check-in items, four to a column, columns left to right.
inline constexpr int kCheckInRows = 4;
inline constexpr std::array<std::string_view, 20> kCheckInItems = {"Horn",
                                                                   "Glass",
                                                                   "Wipers",
                                                                   "Seats", //
                                                                   "Interior Panels",
                                                                   "Exterior Panels",
                                                                   "HVAC",
                                                                   "Rear Defog", //
                                                                   "Signals",
                                                                   "Brake Lights",
                                                                   "Dash Lights",
                                                                   "Interior Lights", //
                                                                   "Exterior Lights",
                                                                   "Warning Lights",
                                                                   "Lighter/Power",
                                                                   "Tires/Wheels", //
                                                                   "Power Windows",
                                                                   "Power Locks",
                                                                   "OE Remote",
                                                                   "SRS System"};

// The grid's bottom edge and the height of one line of a page of that kind.
int GridBottom(const TPrintPageLayout& layout);
double GridRowHeight(const TPrintPageLayout& layout);

} // namespace torvane
