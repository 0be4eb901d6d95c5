<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkKeyboard</name>
    <message>
        <location filename="../../app/shell/keyboard/MkKeyboard.ui" line="+7"/>
        <source>MkKeyboard</source>
        <translation>键盘</translation>
    </message>
    <message>
        <location line="+163"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Back</source>
        <translation>退格</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>MkKeypadFilter</name>
    <message>
        <location filename="../../app/shell/keyboard/MkKeypadFilter.cpp" line="+116"/>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>at most 1 decimal</source>
        <translation>最多 1 位小数</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>at most %1 decimals</source>
        <translation>最多 %1 位小数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not allowed: %2 (%3)</source>
        <translation>不允许 %1：%2（%3）</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is not allowed</source>
        <translation>不允许 %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not allowed (%2)</source>
        <translation>不允许 %1（%2）</translation>
    </message>
</context>
</TS>
