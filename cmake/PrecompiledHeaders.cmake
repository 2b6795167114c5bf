# Precompiled headers: the standard, Qt and test-framework headers nearly every source of a
# target includes are parsed once per set, not once per source (the Qt headers are most of the
# compile time of a window's source, the more so under the sanitizers). Targets that compile
# with the same flags and definitions share one set (REUSE_FROM).
set(TAVRIX_PCH_STD <algorithm> <functional> <memory> <optional> <string> <string_view> <vector>)
set(TAVRIX_PCH_QT
  <QApplication> <QCheckBox> <QDialog> <QFont> <QKeyEvent> <QLabel> <QPainter> <QPushButton>
  <QString> <QWidget>)

# The window-system layer's set (tavrix_ui owns it).
function(tavrix_qt_precompiled_headers target)
  target_precompile_headers(${target} PRIVATE ${TAVRIX_PCH_STD} ${TAVRIX_PCH_QT})
endfunction()

# The program's window folders (store, shared, the feature folders, app) reuse the window-system
# layer's set: they compile with the same flags.
function(tavrix_window_precompiled_headers target)
  target_precompile_headers(${target} REUSE_FROM tavrix_ui)
endfunction()

# The Qt-side tests' set, made for each of their targets: Qt's test library defines
# QT_TESTCASE_BUILDDIR differently for each, and the compiler refuses a set made with another
# value.
function(tavrix_qt_test_precompiled_headers target)
  target_precompile_headers(${target} PRIVATE ${TAVRIX_PCH_STD} ${TAVRIX_PCH_QT} <QTest>
                                              <gtest/gtest.h>)
endfunction()

# The engine-side tests' set (engine_sql_tests owns it).
function(tavrix_test_precompiled_headers target)
  target_precompile_headers(${target} PRIVATE ${TAVRIX_PCH_STD} <gtest/gtest.h>)
endfunction()
