# Precompiled headers: the Qt, standard and test headers most sources include, parsed once per
# target rather than once per source. Off by default, since ccache then needs its PCH sloppiness
# (scripts/test.sh sets it).
option(SONDREL_PCH "Precompile the headers most sources include" OFF)

set(SONDREL_PCH_CORE <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString>
                     <QStringList> <algorithm> <cstdint> <functional> <memory> <optional> <vector>)
set(SONDREL_PCH_WIDGETS ${SONDREL_PCH_CORE} <QAction> <QApplication> <QDialog> <QDialogButtonBox>
                        <QLabel> <QLineEdit> <QPushButton> <QTreeView> <QVBoxLayout> <QWidget>)
set(SONDREL_PCH_TESTS ${SONDREL_PCH_WIDGETS} <QBuffer> <QTemporaryDir> <QTest> <QTimer>
                      <gtest/gtest.h>)

function(sondrel_precompile target headers)
  if(SONDREL_PCH)
    target_precompile_headers(${target} PRIVATE ${${headers}})
  endif()
endfunction()
