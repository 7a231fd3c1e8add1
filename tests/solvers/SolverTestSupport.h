#pragma once
// Helpers of the calculator window tests: typing into an input as a user
// does, finding controls by name, collapsing sections.
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvane {
class TSolverBase;
}

namespace torvane::test {

// The named child (fails the test when missing).
template <class T> T* Child(const QWidget& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    if (!child)
        throw std::runtime_error("no control " + name.toStdString());
    return child;
}

// The text of a named output box.
QString Output(const QWidget& frame, const QString& name);

// Replaces the text of an input by typing Text key by key (a press and a
// release each), as a user does after selecting everything; an empty Text
// deletes the selection with Backspace.
void TypeInto(QWidget* input, const QString& text);

// Collapses or expands a section by a click on its expand button.
void ClickExpandButton(const QWidget& frame, const QString& section);

// The tops of the frame's visible aligned panels, in order.
std::vector<int> VisibleTops(const TSolverBase& frame);

} // namespace torvane::test
