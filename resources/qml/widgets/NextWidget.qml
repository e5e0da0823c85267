// SPDX-License-Identifier: GPL-3.0-or-later

// The Next widget (small and medium). Everything shown comes laid out from NextWidgetView
// (C++): `header` the list's icon and title, `task` the task block (a toggle that completes it,
// or a link into the application) with its icon, `bar` the focus time, the web link, refresh
// and the forward button. A click anywhere else opens the Next page.
import QtQuick

Rectangle {
    id: root
    property var layout: ({})
    readonly property real pad: layout.padding || 12
    readonly property string fontFamily: layout.fontFamily || ""
    readonly property color textColor: layout.textColor || "black"
    readonly property color subTextColor: layout.subTextColor || "gray"
    readonly property color listColor: layout.listColor || "orange"
    readonly property var task: layout.task || ({})
    readonly property var bar: layout.bar || ({})
    signal openUrl(string url)
    signal completeTask(string identifier)
    signal refresh()

    color: layout.backgroundColor || "white"
    radius: 14

    function hex(c) { return String(c).replace("#", "") }
    function icon(name, c) { return "image://widgeticon/" + name + "/" + hex(c) }

    MouseArea {
        objectName: "widgetLink"
        anchors.fill: parent
        onClicked: if (root.layout.link) root.openUrl(root.layout.link)
    }

    Item {
        id: content
        x: root.pad
        y: root.pad
        width: root.width - 2 * root.pad
        height: root.height - 2 * root.pad

        Text {
            textFormat: Text.PlainText
            visible: root.layout.layout === "empty"
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.layout.emptyText || ""
            color: root.subTextColor
            font.pixelSize: 12
        }

        // The header: the list's icon and title.
        Row {
            id: header
            visible: root.layout.layout !== "empty"
            spacing: 6
            width: parent.width
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 14; height: 14
                sourceSize: Qt.size(28, 28)
                source: root.icon((root.layout.header || {}).icon || "theme-view-list-details", root.listColor)
            }
            Text {
                objectName: "nextListTitle"
                textFormat: Text.PlainText
                topPadding: 1
                width: parent.width - 20
                elide: Text.ElideRight
                text: (root.layout.header || {}).title || ""
                color: root.textColor
                font.family: root.fontFamily; font.pixelSize: 12
            }
        }

        // No task: the application's image.
        Image {
            visible: root.layout.layout === "noTask"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 8
            width: 48; height: 48
            sourceSize: Qt.size(96, 96)
            source: root.layout.layout === "noTask" ? root.icon("AppIconFill", root.subTextColor) : ""
        }

        // The task, centred between the header and the bottom bar.
        Item {
            id: taskArea
            visible: root.layout.layout === "task"
            y: header.height
            width: parent.width
            height: parent.height - header.height - bottomBar.height - 3
            Item {
                id: taskBlock
                objectName: "nextTask"
                y: Math.max(0, (parent.height - texts.implicitHeight) / 2)
                width: parent.width
                height: texts.implicitHeight + 5
                MouseArea {
                    objectName: "nextTaskClick"
                    anchors.fill: parent
                    onClicked: root.task.mode === "toggle" ? root.completeTask(root.task.identifier)
                                                           : root.openUrl(root.task.url)
                }
                // The icon at the block's leading edge.
                Item {
                    property var m: root.task.marker || ({})
                    width: 10
                    height: texts.implicitHeight
                    y: 3
                    Image {
                        visible: parent.m.kind === "image"
                        x: -6; y: 2
                        width: 14; height: 14
                        sourceSize: Qt.size(28, 28)
                        source: parent.m.kind === "image" ? root.icon(parent.m.image, parent.m.color) : ""
                    }
                    Rectangle {
                        visible: parent.m.kind === "plain"
                        x: -3; y: 5
                        width: 8; height: 8
                        radius: parent.m.box ? 2 : 4
                        color: "transparent"
                        border.color: parent.m.color || "gray"
                        border.width: parent.m.lineWidth || 1
                    }
                    Rectangle {
                        visible: parent.m.kind === "bar"
                        x: -2
                        width: 4; height: parent.height
                        radius: 2
                        color: parent.m.color || "gray"
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 1
                            width: 2; height: 2; radius: 1
                            color: parent.parent.m.dotColor || "white"
                        }
                    }
                }
                Column {
                    id: texts
                    x: 10
                    y: 3
                    width: parent.width - 10
                    spacing: 2
                    Row {
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            visible: !!root.task.priority
                            text: root.task.priority || ""
                            color: root.task.priorityColor || "red"
                            font.family: root.fontFamily; font.pixelSize: 14; font.weight: Font.Medium
                        }
                        Text {
                            objectName: "nextTaskTitle"
                            textFormat: Text.PlainText
                            width: Math.min(implicitWidth, texts.width - (root.task.priority ? 22 : 0))
                            text: root.task.title || " "
                            color: root.task.titleColor || root.textColor
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: root.fontFamily; font.pixelSize: 14; font.weight: Font.Medium
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: !!root.task.notes
                        width: texts.width
                        text: root.task.notes || ""
                        color: root.subTextColor
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: root.fontFamily; font.pixelSize: 11
                    }
                    Row {
                        visible: !!root.task.date
                        spacing: 2
                        Text {
                            objectName: "nextTaskDate"
                            textFormat: Text.PlainText
                            width: Math.min(implicitWidth, texts.width - 12)
                            text: root.task.date || ""
                            color: root.subTextColor
                            elide: Text.ElideRight
                            font.family: root.fontFamily; font.pixelSize: 11
                        }
                        Image {
                            visible: !!root.task.repeat
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10; height: 10
                            sourceSize: Qt.size(20, 20)
                            source: root.task.repeat ? root.icon("IconRepeat", root.subTextColor) : ""
                        }
                    }
                    Text {
                        objectName: "nextSubtask"
                        textFormat: Text.PlainText
                        visible: !!root.task.subtask || !!root.task.placeholderLine
                        width: texts.width
                        text: root.task.subtask || ""
                        color: root.task.subtask ? (root.task.titleColor || root.textColor) : root.textColor
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: root.fontFamily; font.pixelSize: 14
                    }
                }
            }
        }

        // The bottom bar.
        Item {
            id: bottomBar
            visible: root.layout.layout === "task"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            Row {
                visible: !!root.bar.focus
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Image {
                    visible: !!(root.bar.focus || {}).time
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11; height: 11
                    sourceSize: Qt.size(22, 22)
                    source: visible ? root.icon("theme-clock", root.listColor) : ""
                }
                Text {
                    objectName: "nextFocusTime"
                    textFormat: Text.PlainText
                    visible: !!(root.bar.focus || {}).time
                    anchors.verticalCenter: parent.verticalCenter
                    rightPadding: 5
                    text: (root.bar.focus || {}).time || ""
                    color: root.textColor
                    font.family: root.fontFamily; font.pixelSize: 11
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14; height: 14
                    sourceSize: Qt.size(28, 28)
                    source: root.bar.focus ? root.icon("ButtonCompact", root.listColor) : ""
                }
                Text {
                    objectName: "nextFocusRelative"
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: (root.bar.focus || {}).relative || ""
                    color: root.textColor
                    font.family: root.fontFamily; font.pixelSize: 11
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Item {
                    objectName: "nextWebLink"
                    visible: !!root.bar.webUrl
                    width: 22; height: 20
                    Image {
                        anchors.centerIn: parent
                        width: 12; height: 12
                        sourceSize: Qt.size(24, 24)
                        source: parent.visible ? root.icon("theme-link", root.listColor) : ""
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.openUrl(root.bar.webUrl) }
                }
                Item {
                    objectName: "refreshButton"
                    visible: !!root.bar.showRefresh
                    width: 22; height: 20
                    Image {
                        anchors.centerIn: parent
                        width: 12; height: 12
                        sourceSize: Qt.size(24, 24)
                        rotation: root.layout.refreshing ? 90 : 360
                        Behavior on rotation { NumberAnimation { duration: 1000; easing.type: Easing.InOutQuad } }
                        source: root.icon("theme-view-refresh", root.layout.refreshing ? root.subTextColor : root.listColor)
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.refresh() }
                }
                Item {
                    objectName: "nextForward"
                    width: 18; height: 20
                    Image {
                        anchors.centerIn: parent
                        width: 12; height: 12
                        sourceSize: Qt.size(24, 24)
                        source: root.icon("theme-media-seek-forward", root.listColor)
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.openUrl(root.bar.forwardUrl) }
                }
            }
        }
    }
}
