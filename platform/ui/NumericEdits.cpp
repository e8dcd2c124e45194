#include "platform/ui/NumericEdits.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/StdDialogs.h"

namespace platform {
namespace {

// Tells the user what was refused once the focus has settled, and takes the focus back to the
// field, as input checks do.
void refuseTyping(QWidget* field, const QString& message) {
    QTimer::singleShot(0, field, [field, message] {
        dispatch([&] {
            messageDlg(message, DialogType::Warning, DialogButton::Ok);
            field->setFocus(Qt::OtherFocusReason);
        });
    });
}

}  // namespace

DateEdit::DateEdit(QWidget* parent)
    : TextEdit(new DropDownInnerEdit(this), parent), m_button(new QToolButton(this)) {
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    layout()->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);
    innerEdit()->installEventFilter(this);
}

DateEdit::~DateEdit() = default;

void DateEdit::setDate(const QDate& date) {
    const QDate value = date.isValid() ? date : QDate();
    showText(formatDate(value));
    if (value != m_date) {
        m_date = value;
        emit dateChanged(m_date);
    }
}

void DateEdit::commitEditing() {
    if (!textEdited()) {
        return;
    }
    const QString typed = text();
    if (typed.trimmed().isEmpty()) {
        setDate({});
        return;
    }
    const QDate date = parseDate(typed);
    if (date.isValid()) {
        setDate(date);
        return;
    }
    showText(formatDate(m_date));
    refuseTyping(this, QStringLiteral("\"%1\" não é uma data válida.").arg(typed.trimmed()));
}

void DateEdit::showCalendar() {
    if (readOnly()) {
        return;
    }
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::Box);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setGridVisible(true);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
            m_popup->hide();
            dispatch([&] { setDate(date); });
            innerEdit()->setFocus(Qt::PopupFocusReason);
        });
    }
    m_calendar->setSelectedDate(m_date.isValid() ? m_date : QDate::currentDate());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == innerEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier)) {
            showCalendar();
            return true;
        }
    }
    return TextEdit::eventFilter(watched, event);
}

CurrencyEdit::CurrencyEdit(QWidget* parent) : TextEdit(parent) {
    innerEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showValue();
}

void CurrencyEdit::setValue(double value) {
    const bool changed = value != m_value;
    m_value = value;
    showValue();
    if (changed) {
        emit valueChanged(m_value);
    }
}

void CurrencyEdit::showValue() {
    const bool editing = innerEdit()->hasFocus() && !readOnly();
    showText(editing ? formatFixed(m_value, 0, 2) : formatCurrency(m_value));
}

void CurrencyEdit::enterEditing() {
    // The inner editor holds the focus already: the bare amount is shown.
    showValue();
}

void CurrencyEdit::commitEditing() {
    if (textEdited()) {
        const QString typed = text().trimmed();
        long double read = 0;
        bool number = true;
        try {
            read = typed.isEmpty() ? 0.0L : strToFloat(typed);
        } catch (const ConvertError&) {
            number = false;
        }
        if (number && std::fabs(read) <= std::numeric_limits<double>::max()) {
            setValue(double(read));
        } else {
            refuseTyping(this, QStringLiteral("\"%1\" não é um valor válido.").arg(typed));
        }
    }
    showValue();
}

bool CurrencyEdit::acceptsCharacter(QChar c) const {
    return c.isDigit() || c == formatSettings().decimalSeparator || c == QLatin1Char('-') ||
           c == QLatin1Char('+') || c == QLatin1Char('e') || c == QLatin1Char('E');
}

SpinEdit::SpinEdit(QWidget* parent) : TextEdit(parent) {
    showText(QStringLiteral("0"));
}

void SpinEdit::setValue(int value) {
    if (m_min != 0 || m_max != 0) {
        value = std::clamp(value, m_min, m_max);
    }
    showText(QString::number(value));
    if (value != m_value) {
        m_value = value;
        emit valueChanged(m_value);
    }
}

void SpinEdit::setMinValue(int value) {
    m_min = value;
    setValue(m_value);
}

void SpinEdit::setMaxValue(int value) {
    m_max = value;
    setValue(m_value);
}

void SpinEdit::setSpinButtons(bool visible) {
    if (!m_buttons && visible) {
        m_buttons = new QWidget(this);
        auto* column = new QVBoxLayout(m_buttons);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int step : {1, -1}) {
            auto* button = new QToolButton(m_buttons);
            button->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRepeat(true);
            button->setFixedWidth(15);
            connect(button, &QToolButton::clicked, this, [this, step] {
                if (!readOnly()) {
                    setValue(m_value + step);
                }
            });
            column->addWidget(button);
        }
        layout()->addWidget(m_buttons);
    }
    if (m_buttons) {
        m_buttons->setVisible(visible);
    }
}

void SpinEdit::commitEditing() {
    bool number = false;
    const int typed = text().trimmed().toInt(&number);
    // Nothing or no number typed: the value stays what it was.
    setValue(number ? typed : m_value);
}

bool SpinEdit::acceptsCharacter(QChar c) const {
    return c.isDigit() || (c == QLatin1Char('-') && m_min < 0);
}

}  // namespace platform
