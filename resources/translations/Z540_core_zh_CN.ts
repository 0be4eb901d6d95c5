<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkParamRangeManager</name>
    <message>
        <source>load param range</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
