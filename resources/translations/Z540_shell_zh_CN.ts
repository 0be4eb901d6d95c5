<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkWidgetLog</name>
    <message>
        <source>MkWidgetLog</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清除</translation>
    </message>
</context>
<context>
    <name>MkWidgetLogin</name>
    <message>
        <source>MkWdigetLogin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator-2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Designer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PassWord</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MkWidgetStartup</name>
    <message>
        <source>MkWidgetStartup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
