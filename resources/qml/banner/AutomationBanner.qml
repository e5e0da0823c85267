// SPDX-License-Identifier: GPL-3.0-or-later

// The automation banner: a capsule with a turning gear and "Automation Running..", then a
// check mark with the number of tasks and their titles. The host sets the state and colours.
import QtQuick

Item {
    id: root
    property int bannerState: 0
    property string runningText: "Automation Running.."
    property string bannerTitle: ""
    property string bannerString: ""
    property url gearSource
    property url checkSource
    property color color1: "black"
    property color color2: "gray"
    property color color3: "white"
    property bool shown: false
    property bool fades: true

    implicitWidth: capsule.width + 24
    implicitHeight: capsule.height + 24
    opacity: shown ? 1.0 : 0.0
    Behavior on opacity {
        enabled: root.fades
        NumberAnimation { duration: root.shown ? 300 : 400 }
    }

    Rectangle {
        id: shadow
        anchors.fill: capsule
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: height / 2
        color: root.color1
        opacity: 0.16
    }

    Rectangle {
        id: capsule
        anchors.centerIn: parent
        radius: height / 2
        color: root.color3
        width: row.implicitWidth + 40
        height: row.implicitHeight + 24

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 12

            Image {
                id: gear
                visible: root.bannerState === 0
                source: root.gearSource
                width: 18; height: 18
                sourceSize.width: 18; sourceSize.height: 18
                anchors.verticalCenter: parent.verticalCenter
                RotationAnimation on rotation {
                    running: gear.visible && root.shown
                    from: 0; to: 360; duration: 4000
                    loops: Animation.Infinite
                }
            }
            Text {
                visible: root.bannerState === 0
                text: root.runningText
                color: root.color1
                font.pixelSize: 14
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }

            Image {
                id: check
                visible: root.bannerState !== 0
                source: root.checkSource
                width: 18; height: 18
                sourceSize.width: 18; sourceSize.height: 18
                anchors.verticalCenter: parent.verticalCenter
                SequentialAnimation on scale {
                    running: check.visible
                    PauseAnimation { duration: 200 }
                    NumberAnimation { to: 1.5; duration: 150 }
                    PauseAnimation { duration: 100 }
                    NumberAnimation { to: 1.0; duration: 150 }
                }
            }
            Column {
                visible: root.bannerState !== 0
                spacing: 0
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: root.bannerTitle
                    color: root.color1
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Text {
                    visible: root.bannerString.length > 0
                    text: root.bannerString
                    color: root.color2
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 300)
                }
            }
        }
    }
}
