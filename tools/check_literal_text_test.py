#!/usr/bin/env python3
"""Tests of check_literal_text.py on small trees built in a temporary folder:
a sound tree passes; a label put in Qt's automatic or rich format, rich text
outside the allowed places, markup given to a label or tool tip, a message
box of Qt's own, an application object without the plain default, an item
given a text that is neither the program's own words nor through CellText,
and a delegate not derived from the cell's door each fail and are named;
comments and the harnesses are not read."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_literal_text.py")

SOUND = {
    "utils/widgets/LiteralText.cpp": "void SetOwnRichText(QLabel& l, const QString& h) {\n"
    "    l.setTextFormat(Qt::RichText);\n    l.setText(h);\n}\n",
    "app/kit/ExceptionHandlers.cpp": "TApplication::TApplication() { InstallPlainTextByDefault(*this); }\n",
    "tests/support/TestMainQt.cpp": "int main() { torvane::InstallPlainTextByDefault(app); }\n",
    "app/kit/TaskDialog.cpp": "SetOwnRichText(*label, FooterHtml(footer));\n",
    "sales/fCustomer.cpp": "void Show() {\n"
    "    SetLiteralText(*name_, Q(customer.Name));\n"
    "    auto* label = new QLabel(Q(customer.Name), this);\n"
    "    label->setTextFormat(Qt::PlainText);\n"
    "    label->setToolTip(QStringLiteral(\"Balance 5 < 6\"));\n"
    "    // Comments may say Qt::AutoText, <b>bold</b> or QMessageBox.\n"
    "}\n",
    "sales/fWrites.cpp": "void Fill() {\n"
    "    row->setText(1, CellText(Q(write.Customer)));\n"
    "    row->setText(0, QStringLiteral(\"Invoice\"));\n"
    "    label->setText(Q(write.Why));\n"
    "    methods->addItem(QStringLiteral(\"Cash\"), 1);\n"
    "    names->addItem(QIcon(picture), CellText(Q(name)));\n"
    "    names->insertItem(0, item);\n"
    "    names->addItems(CellTexts(list));\n"
    "    new QTreeWidgetItem(tree, {CellText(Q(name)), QStringLiteral(\"12.50\")});\n"
    "}\n",
    "utils/widgets/CellTextDelegate.h": "class TCellTextDelegate : public QStyledItemDelegate {};\n",
    # The harnesses are not the program.
    "tests/sales/fCustomerTest.cpp": "label.setTextFormat(Qt::AutoText);\nQMessageBox box;\n",
}

PLANTED = [
    ("sales/fCustomer.cpp", "label->setTextFormat(Qt::AutoText);\nlabel->setText(Q(customer.Name));\n", "Qt::AutoText"),
    ("sales/fCustomer.cpp", "label->setTextFormat(format_);\n", "format_"),
    ("sales/fMemo.cpp", "label->setTextFormat(static_cast<Qt::TextFormat>(2));\n", "static_cast"),
    ("guide/fItem.cpp", "SetOwnRichText(*label, Q(item.Name));\n", "SetOwnRichText"),
    ("sales/fVendor.cpp", "label->setToolTip(QStringLiteral(\"<b>%1</b>\").arg(Q(vendor.Name)));\n", "<b>"),
    ("sales/fVendor.cpp", "auto* l = new QLabel(\"<img src='\" + Q(vendor.Name) + \"'>\", this);\n", "<img"),
    ("content/fAnswer.cpp", "QMessageBox::information(this, title, Q(answer));\n", "QMessageBox"),
    ("content/fAnswer.cpp", "button->setWhatsThis(Q(answer));\n", "setWhatsThis"),
    ("app/kit/ExceptionHandlers.cpp", "TApplication::TApplication() {}\n", "ExceptionHandlers.cpp"),
    ("sales/fWrites.cpp", "row->setText(1, Q(write.Customer));\n", "Q(write.Customer)"),
    ("sales/fWrites.cpp", "methods->addItem(Q(method.Name), Q(method.Id));\n", "Q(method.Name)"),
    ("sales/fWrites.cpp", "names->addItem(QIcon(picture), name);\n", "name"),
    ("sales/fWrites.cpp", "names->insertItem(0, Q(name));\n", "Q(name)"),
    ("sales/fWrites.cpp", "names->setItemText(2, Q(name));\n", "Q(name)"),
    ("sales/fWrites.cpp", "names->addItems(list);\n", "list"),
    ("sales/fWrites.cpp", "new QListWidgetItem(Q(name), names);\n", "Q(name)"),
    ("sales/fWrites.cpp", "new QTreeWidgetItem(tree, {QStringLiteral(\"A\"), Q(name)});\n", "Q(name)"),
    ("guide/fGrid.cpp", "class TMine : public QStyledItemDelegate {};\n", "QStyledItemDelegate"),
]


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for relative, text in tree.items():
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLiteralTextTest(unittest.TestCase):
    def test_a_sound_tree_passes(self):
        code, out = run(SOUND)
        self.assertEqual(code, 0, out)

    def test_each_planted_way_to_rich_text_fails_and_is_named(self):
        for relative, text, named in PLANTED:
            with self.subTest(planted=text):
                tree = dict(SOUND)
                tree[relative] = text
                code, out = run(tree)
                self.assertEqual(code, 1, out)
                self.assertIn(relative, out)
                self.assertIn(named, out)


if __name__ == "__main__":
    unittest.main()
