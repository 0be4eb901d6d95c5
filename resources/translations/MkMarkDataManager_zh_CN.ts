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
<context>
    <name>MkSafeFile</name>
    <message>
        <source>%1 cannot be replaced: %2</source>
        <translation>无法替换 %1：%2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>no file can be made in %1: %2</source>
        <translation>无法在 %1 中创建文件：%2</translation>
    </message>
    <message>
        <source>only %1 of %2 bytes were written</source>
        <translation>只写入了 %2 字节中的 %1 字节</translation>
    </message>
    <message>
        <source>writing failed: %1</source>
        <translation>写入失败：%1</translation>
    </message>
    <message>
        <source>the written file does not read back as written</source>
        <translation>写入的文件读回后与写入内容不一致</translation>
    </message>
</context>
</TS>
