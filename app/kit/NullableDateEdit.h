#pragma once
// TNullableDateEdit: a date edit (no time of day, a calendar drop-down) that
// may hold no date: it then shows nothing, and the Delete key empties it.
#include <QDateEdit>
#include <optional>

namespace torvane {

// The one way dates are written in edits: the user's locale's short date
// format, as the grids write them.
QString LocaleDateFormat();

class TNullableDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TNullableDateEdit(QWidget* parent = nullptr);
    std::optional<QDate> Date() const;
    bool IsNull() const { return !Date().has_value(); }
    void SetDate(const std::optional<QDate>& date);
    void Clear() { SetDate(std::nullopt); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace torvane
