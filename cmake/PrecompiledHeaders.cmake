# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers. Qt's and GoogleTest's headers are most of what each
# file of the windows and the tests compiles, and most of the tests are
# programs of one file: each set of headers is compiled once per build, by a
# target of its own, and every target of its kind reuses it. A reused header
# must have been built with the same options and macros as its users, so a
# set is made for each kind of target: the calculator's window (Qt Widgets),
# the planner's (with Qt Charts), the tests of each (with Qt Test, which
# reads QTEST_QPA_MOUSE_HANDLING, and whose targets are told their own build
# folder, QT_TESTCASE_BUILDDIR: one set for each folder of tests), and the
# GoogleTest programs.
# -Winvalid-pch in tovrel_warnings says when a header is not used.

set(tovrel_qt_headers
    <algorithm> <memory> <optional> <string> <vector>
    <QAction> <QApplication> <QComboBox> <QHeaderView> <QLabel> <QLineEdit> <QList> <QMenu> <QMessageBox>
    <QObject> <QPushButton> <QRadioButton> <QString> <QStringList> <QTableView> <QTableWidget> <QTimer> <QWidget>)
set(tovrel_precompiled_source ${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp)

# tovrel_precompiled_headers(KIND target...): the targets reuse the headers
# of KIND (widgets, planner, widgets_test, planner_test, gtest).
function(tovrel_precompiled_headers kind)
    set(owner tovrel_pch_${kind})
    if(kind MATCHES "_test$")
        get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
        string(APPEND owner _${folder})
    endif()
    if(NOT TARGET ${owner})
        add_library(${owner} OBJECT ${tovrel_precompiled_source})
        target_link_libraries(${owner} PRIVATE tovrel_warnings)
        set(headers ${tovrel_qt_headers})
        if(kind STREQUAL "gtest")
            target_link_libraries(${owner} PRIVATE GTest::gtest)
            set(headers <gtest/gtest.h> <algorithm> <cmath> <optional> <string> <string_view> <variant> <vector>)
        else()
            target_link_libraries(${owner} PRIVATE Qt6::Widgets)
        endif()
        if(kind MATCHES "^planner")
            target_link_libraries(${owner} PRIVATE Qt6::Charts)
            list(APPEND headers <QChartView> <QLineSeries> <QValueAxis>)
        endif()
        if(kind MATCHES "_test$")
            target_link_libraries(${owner} PRIVATE Qt6::Test)
            target_compile_definitions(${owner} PRIVATE QTEST_QPA_MOUSE_HANDLING)
            list(APPEND headers <QSignalSpy> <QTest>)
        endif()
        target_precompile_headers(${owner} PRIVATE ${headers})
    endif()
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endforeach()
endfunction()
