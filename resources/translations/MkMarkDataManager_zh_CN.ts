<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <location filename="../../markdata/MkDateSource.cpp" line="+28"/>
        <source>year</source>
        <translation>年</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>simpleYear</source>
        <translation>简写年</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>month</source>
        <translation>月</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ENmonth</source>
        <translation>英月</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>day</source>
        <translation>日</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>week</source>
        <translation>周</translation>
    </message>
    <message>
        <location filename="../../markdata/MkTimeSource.cpp" line="+28"/>
        <source>minute</source>
        <translation>分钟</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>second</source>
        <translation>秒</translation>
    </message>
</context>
</TS>
