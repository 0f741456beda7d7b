// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/ui/EntityClassPane.h"

#include "platform/CFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace keldo {

namespace {

// Turns the dialog's key fields into a table of typed editors and flag check boxes, and sends what
// the user changes back to the dialog. The dialog holds the state and the widgets are copies: an
// editor's signal reaches Commit, which writes through SetKeyValue and then has everything shown
// again from the dialog. Show decides whether the rows still fit or Rebuild must make them anew,
// then fills in the values. While updating_ is set, widget signals are not taken for edits. The
// property named here carries a field's index on its widgets, so that the event filter can find
// the row.
constexpr const char* kFieldProperty = "keldoField";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Plain text shown in a rich-text label.
QString Html(const std::string& text) {
    // The escaping has to come first: done after the replacement, it would turn the inserted <br>
    // into visible text.
    return Q(text).toHtmlEscaped().replace('\n', QStringLiteral("<br>"));
}

const char* KindName(ClassKind kind) {
    return kind == ClassKind::Solid ? "solid class" : "point class";
}

// The text a field's editor holds: the entity's value, or nothing when the default applies.
QString EditedText(const KeyField& field) {
    return field.hasValue ? Q(field.value) : QString();
}

// The greyed text for a field without a value. A flags key with no default shows 0, as no bit is
// set.
QString Placeholder(const KeyField& field) {
    const KeyDefinition& key = *field.definition;
    if (key.type == KeyType::Flags && key.defaultValue.empty())
        return QStringLiteral("0");
    return Q(key.defaultValue);
}

// A choice as the drop-down shows it: its label and the value written.
QString ChoiceText(const KeyChoice& c) {
    // A label that adds nothing is left out: value "1" labelled "Slow" gives "Slow (1)", while
    // value "1" with no label or the label "1" gives just "1".
    if (c.label.empty() || c.label == c.value)
        return Q(c.value);
    return Q(c.label) + " (" + Q(c.value) + ")";
}

// The choice whose value is text, or text itself.
QString ChoiceText(const KeyDefinition& key, const std::string& text) {
    for (const KeyChoice& c : key.choices)
        if (c.value == text)
            return ChoiceText(c);
    return Q(text);
}

bool IsColour(KeyType type) {
    return type == KeyType::Color255 || type == KeyType::Color1;
}

} // namespace

CEntityClassPane::CEntityClassPane(CEntityDialog& dialog, Prompts& prompts, QWidget* parent)
    : QWidget(parent), dialog_(dialog), prompts_(prompts) {
    setObjectName(QStringLiteral("classPane"));
    classHelp_ = new QLabel(this);
    classHelp_->setObjectName(QStringLiteral("classHelp"));
    classHelp_->setWordWrap(true);
    classHelp_->setTextFormat(Qt::RichText);
    classHelp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName(QStringLiteral("classKeys"));
    table_->setHorizontalHeaderLabels({tr("Key"), tr("Value")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    keyHelp_ = new QLabel(this);
    keyHelp_->setObjectName(QStringLiteral("keyHelp"));
    keyHelp_->setWordWrap(true);
    keyHelp_->setTextFormat(Qt::RichText);
    keyHelp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines is kept even when the text is shorter, so the table above does not
    // change height with each short help text.
    keyHelp_->setMinimumHeight(fontMetrics().lineSpacing() * 3);

    flagsBox_ = new QGroupBox(parent);
    flagsBox_->setObjectName(QStringLiteral("flags"));
    // ShowFlags casts this layout to QGridLayout without a check, so the box must keep a grid.
    new QGridLayout(flagsBox_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(classHelp_);
    column->addWidget(table_, 1);
    column->addWidget(keyHelp_);

    // A class may have more than one flags key, and the check boxes serve one at a time: picking
    // another flags row moves them to that key. Picking a row of any other type leaves them as
    // they are.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
        ShowKeyHelp(row);
        const bool flags = row >= 0 && row < static_cast<int>(dialog_.keyFields.size()) &&
                           dialog_.keyFields[static_cast<size_t>(row)].definition->type == KeyType::Flags;
        if (flags && row != flagsField_) {
            flagsField_ = row;
            ShowFlags();
        }
    });
    Show();
}

// Checked against the table's rows and not the dialog's fields, since the two can differ until
// Show has rebuilt the rows.
QWidget* CEntityClassPane::ValueEditor(int f) const {
    return f >= 0 && f < table_->rowCount() ? table_->cellWidget(f, 1) : nullptr;
}

// Keeps the existing editors when entity, class and number of fields are unchanged, so an ordinary
// value change does not destroy the widget being used. Anything else needs new rows, as the
// editors are made for one key's type and hold its index.
void CEntityClassPane::Show() {
    const bool sameRows = dialog_.currentEntity == shownEntity_ && dialog_.currentClass == shownClass_ &&
                          static_cast<int>(dialog_.keyFields.size()) == table_->rowCount();
    if (!sameRows)
        Rebuild();
    // Set only after Rebuild, which clears the flag when it ends.
    updating_ = true;
    for (int f = 0; f < table_->rowCount(); ++f)
        ShowValue(f);
    // Box i stands for flag i of the key in flagsField_. Blocking its signals keeps setChecked
    // from coming back as a user's toggle and writing the flag.
    for (size_t i = 0; i < flagBoxes_.size(); ++i) {
        const QSignalBlocker block(flagBoxes_[i]);
        flagBoxes_[i]->setChecked(dialog_.FlagIsSet(flagsField_, static_cast<int>(i)));
    }
    updating_ = false;
}

// Makes the rows and the flag boxes for the current class, but leaves the editors empty: Show
// fills them right afterwards. What the rows were built for is recorded here for Show's next
// comparison.
void CEntityClassPane::Rebuild() {
    updating_ = true;
    shownEntity_ = dialog_.currentEntity;
    shownClass_ = dialog_.currentClass;
    // Stays null when there is no entity list or the index lies outside it, which ends in an empty
    // class text below.
    const CEntity* e = dialog_.entities && dialog_.currentEntity >= 0 &&
                               dialog_.currentEntity < static_cast<int>(dialog_.entities->size())
                           ? &(*dialog_.entities)[static_cast<size_t>(dialog_.currentEntity)]
                           : nullptr;
    if (const ClassDefinition* cls = dialog_.currentClass) {
        QString text = "<b>" + Html(cls->name) + "</b> &ndash; " + tr(KindName(cls->kind));
        if (!cls->description.empty())
            text += "<br>" + Html(cls->description);
        classHelp_->setText(text);
    } else if (e) {
        classHelp_->setText(tr("The definitions have no class <b>%1</b>: edit its pairs on the left.")
                                .arg(Html(e->GetClassname())));
    } else {
        classHelp_->clear();
    }

    table_->clearContents();
    table_->setRowCount(static_cast<int>(dialog_.keyFields.size()));
    // Cleared before the loop so that the first flags key of this class is the one the check boxes
    // start with.
    flagsField_ = -1;
    for (int f = 0; f < table_->rowCount(); ++f) {
        const KeyDefinition& key = *dialog_.keyFields[static_cast<size_t>(f)].definition;
        auto* label = new QTableWidgetItem(Q(key.Shown()));
        label->setToolTip(Q(key.name + " (" + key.typeName + ")" +
                            (key.description.empty() ? std::string() : "\n" + key.description)));
        table_->setItem(f, 0, label);
        table_->setCellWidget(f, 1, NewEditor(f));
        if (flagsField_ < 0 && key.type == KeyType::Flags)
            flagsField_ = f;
    }
    table_->resizeRowsToContents();
    ShowKeyHelp(-1);
    // Has to follow the loop, which finds the flags field.
    ShowFlags();
    updating_ = false;
}

// Makes the editor for field f without a parent; setCellWidget hands it to the table. There are
// three forms: a fixed drop-down for choices, an editable one for target names, and a line edit
// for the rest, wrapped with a button for colours. The lambdas capture f, so an editor is good
// only while the order of the fields stands.
QWidget* CEntityClassPane::NewEditor(int f) {
    const KeyDefinition& key = *dialog_.keyFields[static_cast<size_t>(f)].definition;
    QWidget* editor = nullptr;
    QLineEdit* line = nullptr;
    if (key.type == KeyType::Choices) {
        auto* box = new QComboBox;
        // The first entry stands for no value: the default applies.
        box->addItem(key.defaultValue.empty() ? tr("(not set)")
                                              : tr("Default: %1").arg(ChoiceText(key, key.defaultValue)));
        for (const KeyChoice& c : key.choices)
            box->addItem(ChoiceText(c), Q(c.value));
        // The activated signal comes from the user's picks and not from setCurrentIndex. The first
        // entry commits an empty text, which Commit ignores if the field has no value anyway.
        connect(box, &QComboBox::activated, this,
                [this, f, box](int i) { Commit(f, i <= 0 ? QString() : box->itemData(i).toString()); });
        editor = box;
    } else if (key.type == KeyType::TargetSource || key.type == KeyType::TargetDestination) {
        auto* box = new QComboBox;
        box->setEditable(true);
        // The list holds the names ShowValue puts there; a typed name must not be added to it by
        // Enter.
        box->setInsertPolicy(QComboBox::NoInsert);
        line = box->lineEdit();
        connect(box, &QComboBox::textActivated, this, [this, f](const QString& text) { Commit(f, text); });
        editor = box;
    } else {
        line = new QLineEdit;
        editor = line;
        if (IsColour(key.type)) {
            auto* holder = new QWidget;
            auto* row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            row->addWidget(line, 1);
            auto* pick = new QToolButton;
            pick->setObjectName(QStringLiteral("colour"));
            pick->setToolTip(tr("Choose the colour"));
            row->addWidget(pick);
            connect(pick, &QToolButton::clicked, this, [this, f] {
                // The button bypasses Commit, as the dialog asks for the colour and stores it
                // itself, so the refresh is done here.
                dialog_.ChooseKeyColour(f, prompts_);
                onChanged ? onChanged() : Show();
            });
            pick->setProperty(kFieldProperty, f);
            pick->installEventFilter(this);
            editor = holder;
        }
    }
    if (line) {
        // In a target box the same text can arrive both from here and from textActivated. Commit
        // drops the second one once the field holds it.
        connect(line, &QLineEdit::editingFinished, this, [this, f, line] { Commit(f, line->text()); });
        line->setProperty(kFieldProperty, f);
        line->installEventFilter(this);
    }
    // The inner widgets were marked above because a focus event goes to the widget that takes the
    // focus, not to the one around it. For a plain line edit this repeats the marking, which is
    // harmless: Qt keeps a filter only once per object.
    editor->setProperty(kFieldProperty, f);
    editor->installEventFilter(this);
    editor->setToolTip(Q(key.description));
    return editor;
}

// Brings one editor in line with its field. A choices box is finished in the first branch; an
// editable box gets its list refilled and then goes on to the line edit code, which sets its text.
void CEntityClassPane::ShowValue(int f) {
    const KeyField& field = dialog_.keyFields[static_cast<size_t>(f)];
    const KeyDefinition& key = *field.definition;
    QWidget* editor = ValueEditor(f);
    if (auto* box = qobject_cast<QComboBox*>(editor); box && !box->isEditable()) {
        // Removes the extra entry an earlier call may have added. With 3 choices the box has 4
        // entries with the default; a foreign value becomes the fifth, at index 4, and is taken
        // off again on the next call.
        const QSignalBlocker block(box);
        // A value that is none of the choices is kept and shown as it is.
        while (box->count() > static_cast<int>(key.choices.size()) + 1)
            box->removeItem(box->count() - 1);
        int at = 0;
        if (field.hasValue) {
            at = box->findData(Q(field.value));
            if (at < 0) {
                box->addItem(tr("%1 (not a choice)").arg(Q(field.value)), Q(field.value));
                at = box->count() - 1;
            }
        }
        box->setCurrentIndex(at);
        // The default is shown greyed, as in the other fields.
        QPalette palette = box->palette();
        // Both colours come from a fresh QPalette, since the box's own may still hold the grey of
        // an earlier call.
        palette.setColor(QPalette::ButtonText, field.hasValue ? QPalette().color(QPalette::ButtonText)
                                                              : QPalette().color(QPalette::PlaceholderText));
        box->setPalette(palette);
        return;
    }
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker block(box);
        QStringList names;
        for (const std::string& name : dialog_.TargetChoices(f))
            names << Q(name);
        box->clear();
        box->addItems(names);
        // Adding items to an empty box selects the first one, which would show a target name the
        // field does not have.
        box->setCurrentIndex(-1);
    }
    QLineEdit* line = editor ? editor->findChild<QLineEdit*>() : nullptr;
    // findChild looks only at children, so an editor that is itself the line edit is caught by
    // this cast.
    if (auto* direct = qobject_cast<QLineEdit*>(editor))
        line = direct;
    if (!line)
        return;
    const QSignalBlocker block(line);
    // setText moves the cursor and drops the selection and undo history, so it is called only for
    // a different text.
    if (line->text() != EditedText(field))
        line->setText(EditedText(field));
    line->setPlaceholderText(Placeholder(field));
    if (IsColour(key.type))
        if (auto* pick = editor->findChild<QToolButton*>()) {
            // The button shows the colour the value (or the default) names.
            double rgb[3] = {1, 1, 1};
            ScanDoubles(field.Shown(), rgb, 3);
            // Color1 runs from 0 to 1 and is scaled up: 0.5 gives 127.5, plus 0.5 for rounding
            // makes 128. A result such as 300 is held at 255.
            const double scale = key.type == KeyType::Color1 ? 255.0 : 1.0;
            QPixmap swatch(12, 12);
            swatch.fill(QColor(std::clamp(static_cast<int>(rgb[0] * scale + 0.5), 0, 255),
                               std::clamp(static_cast<int>(rgb[1] * scale + 0.5), 0, 255),
                               std::clamp(static_cast<int>(rgb[2] * scale + 0.5), 0, 255)));
            pick->setIcon(QIcon(swatch));
        }
}

void CEntityClassPane::ShowFlags() {
    // Deletion is put off because this can run inside a box's own toggled signal, by way of Show
    // and Rebuild. The list is emptied at once, so the old boxes are no longer updated.
    for (QCheckBox* box : flagBoxes_)
        box->deleteLater();
    flagBoxes_.clear();
    if (flagsField_ < 0 || flagsField_ >= static_cast<int>(dialog_.keyFields.size())) {
        flagsBox_->hide();
        return;
    }
    const KeyDefinition& key = *dialog_.keyFields[static_cast<size_t>(flagsField_)].definition;
    flagsBox_->setTitle(Q(key.Shown()));
    auto* grid = static_cast<QGridLayout*>(flagsBox_->layout());
    constexpr int kColumns = 3;
    // Rounded up, and filled column by column: 8 flags make 3 rows, and flag 4 goes to row 1,
    // column 1. With no flags the count is 0, but then the loop with its division does not run.
    const int rows = (static_cast<int>(key.flags.size()) + kColumns - 1) / kColumns;
    for (size_t i = 0; i < key.flags.size(); ++i) {
        const KeyFlag& flag = key.flags[i];
        auto* box = new QCheckBox(Q(flag.label.empty() ? std::to_string(flag.bit) : flag.label), flagsBox_);
        box->setObjectName(QStringLiteral("flag%1").arg(flag.bit));
        box->setToolTip(tr("Bit %1").arg(flag.bit) +
                        (flag.description.empty() ? QString() : "\n" + Q(flag.description)));
        // Set before the connection below, so the starting state does not count as a toggle.
        box->setChecked(dialog_.FlagIsSet(flagsField_, static_cast<int>(i)));
        const int index = static_cast<int>(i);
        grid->addWidget(box, index % rows, index / rows);
        connect(box, &QCheckBox::toggled, this, [this, index](bool on) {
            if (updating_)
                return;
            // flagsField_ is read at the time of the click. That works because the boxes are made
            // again whenever it moves to another key.
            dialog_.SetFlag(flagsField_, index, on);
            onChanged ? onChanged() : Show();
        });
        flagBoxes_.push_back(box);
    }
    flagsBox_->setVisible(!key.flags.empty());
}

void CEntityClassPane::ShowKeyHelp(int f) {
    // Also reached with -1, when no row is picked; the hint appears only if there are keys to
    // pick.
    if (f < 0 || f >= static_cast<int>(dialog_.keyFields.size())) {
        keyHelp_->setText(dialog_.keyFields.empty() ? QString() : tr("Pick a key to read what it does."));
        return;
    }
    const KeyDefinition& key = *dialog_.keyFields[static_cast<size_t>(f)].definition;
    // Names and types are escaped since the label reads rich text. A key might read "Brightness
    // (light, integer; default 300)", with the name shown in bold.
    QString text = "<b>" + Html(key.Shown()) + "</b> (" + Html(key.name) + ", " + Html(key.typeName);
    if (!key.defaultValue.empty())
        text += tr("; default %1").arg(Html(key.defaultValue));
    text += ")";
    if (!key.description.empty())
        text += "<br>" + Html(key.description);
    keyHelp_->setText(text);
}

// The common way in for text from the editors. Calls made during an update, or for a field that no
// longer exists, are ignored.
void CEntityClassPane::Commit(int f, const QString& text) {
    if (updating_ || f < 0 || f >= static_cast<int>(dialog_.keyFields.size()))
        return;
    // Leaving an editor untouched also ends here. An unset field compares as empty, so its greyed
    // default is not written to the entity as a value.
    if (text == EditedText(dialog_.keyFields[static_cast<size_t>(f)]))
        return;
    dialog_.SetKeyValue(f, text.toStdString());
    // A handler in onChanged takes over the refresh and has to call Show itself, or the pane keeps
    // its old values.
    onChanged ? onChanged() : Show();
}

// Makes the table's current row follow the keyboard focus, which in turn updates the help line and
// the flag boxes. The event is only watched and goes on to its widget.
bool CEntityClassPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const QVariant f = watched->property(kFieldProperty);
        if (f.isValid() && f.toInt() != table_->currentRow())
            table_->setCurrentCell(f.toInt(), 0);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace keldo
