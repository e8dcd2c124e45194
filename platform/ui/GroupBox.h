#pragma once

#include <QGroupBox>

namespace platform {

// A captioned frame around a group of controls; it takes no focus itself.
class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit GroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {
        setFocusPolicy(Qt::NoFocus);
    }
};

}  // namespace platform
