<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkSession</name>
    <message>
        <location filename="../../app/device/MkSession.cpp" line="83"/>
        <source>connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/device/MkSession.cpp" line="83"/>
        <source>not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
