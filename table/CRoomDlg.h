#pragma once

// The room editor: a modal dialog with the room's name, its measures in one of three measuring
// modes, and a grid each for its doors and windows. The caller fills m_room (and m_existingRoom
// when a room of the table is edited), runs DoModal and, on OK, reads m_room, m_changed and
// m_addDefaults. What the boxes mean and what OK accepts is RoomForm's; this class keeps the
// widgets and the form in step.
//
// Keys go through one application-wide filter while the dialog lives, ahead of any control:
// Escape never closes it, Enter acts as Tab and Tab moves as the form decides. Controls carry
// their resource ids as object names ("1069", "1035", ...).

#include <QDialog>
#include <optional>

#include "core/CAppData.h"
#include "table/RoomForm.h"
#include "table/RoomInput.h"

class CGrid1;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CRoomDlg : public QDialog {
    Q_OBJECT

public:
    explicit CRoomDlg(QWidget* parent = nullptr, CAppData& data = g_appData);
    ~CRoomDlg() override;

    // Fills the controls from m_room and m_existingRoom; DoModal calls it first.
    void OnInitDialog();
    // Runs the dialog; IDOK or IDCANCEL.
    int DoModal();

    void OnBnClickedOk();
    void OnAddDoor();
    void OnAddWindow();
    void OnModeLengthWidth() { ApplyMode(1); }
    void OnModeAreaPerimeter() { ApplyMode(0); }
    void OnModeAreaOnly() { ApplyMode(2); }
    void OnDoorGridClick() { OnGridClick(false); }
    void OnWindowGridClick() { OnGridClick(true); }

    const RoomForm& Form() const { return m_form; }
    // Why OK refused the values typed; hidden while there is nothing to say.
    const QLabel* ReasonText() const { return m_reasonText; }

    static constexpr int kWidth = 560;
    static constexpr int kHeight = 365;
    static constexpr int kHeightWithOpenings = 515;

    RoomGeometry m_room;        // in: the room to edit; out after OK: the edited room
    int m_existingRoom = 0;     // set by the caller when a room of the table is edited
    bool m_changed = false;     // out: the measures, the openings or the mode changed
    bool m_addDefaults = true;  // out: the box "添加默认施工项" was ticked at OK
    CGrid1* m_doorGrid;         // 1016
    CGrid1* m_windowGrid;       // 1017

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetUpGrid(CGrid1* grid);
    void ApplyMode(int mode);
    void ShowDefaultsBox();
    void AddOpeningRow(bool window, int row);
    void OnGridClick(bool window);
    void SyncForm();
    void ShowReason(const QString& reason);
    void LayOut();
    void GrowForOpenings();
    bool HandleKey(QWidget* receiver, int key);
    RoomBox BoxOf(const QWidget* widget) const;
    QLineEdit* BoxWidget(RoomBox box) const;

    CAppData& m_data;
    RoomForm m_form;
    bool m_grown = false;

    QLineEdit* m_nameEdit;           // 1069
    QLineEdit* m_boxes[3];           // 1035, 1020, 1021
    QPushButton* m_labels[3];        // 1003, 1004, 1005
    QCheckBox* m_modeBoxes[3];       // by mode: 1083 (0), 1082 (1), 1205 (2)
    QPushButton* m_nameLabel;        // 1068
    QLabel* m_unitText;              // 1072
    QLabel* m_reasonText;            // beside the unit: why OK refused what was typed
    QPushButton* m_line;             // 1015
    QPushButton* m_addDoorButton;    // 1001
    QPushButton* m_addWindowButton;  // 1002
    QLabel* m_doorNote;              // 1161
    QLabel* m_windowNote;            // 1162
    QCheckBox* m_defaultsBox;        // 1070
    QPushButton* m_okButton;
    QPushButton* m_skipButton;  // 1006
};

// Runs CRoomDlg on `room` (a new room carries its name and room type; `existingRoom` is the room
// of the table being edited, or nullptr). Nothing on Cancel, "跳过" or a close.
std::optional<RoomInput> RunRoomEditor(QWidget* parent, const RoomGeometry& room,
                                       const RoomGeometry* existingRoom, CAppData& data = g_appData);
