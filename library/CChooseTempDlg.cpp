#include "library/CChooseTempDlg.h"

CChooseTempDlg::CChooseTempDlg(QWidget* parent, CAppData& data) : QDialog(parent), m_data(data) {}

CChooseTempDlg::~CChooseTempDlg() = default;
