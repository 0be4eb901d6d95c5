<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkVecGraph</name>
    <message>
        <location filename="../../drawengine/geometry/MkVecGraph.cpp" line="97"/>
        <source>empty .plt file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../drawengine/geometry/MkVecGraph.cpp" line="105"/>
        <source>no lines in the .plt file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../drawengine/geometry/MkVecGraph.cpp" line="118"/>
        <source>not a .plt file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../drawengine/geometry/MkVecGraph.cpp" line="125"/>
        <source>file open failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../drawengine/geometry/MkVecGraph.cpp" line="129"/>
        <source>the .plt file is too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../drawengine/geometry/MkVecGraph.cpp" line="139"/>
        <source>the .plt file cannot be read whole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../drawengine/geometry/MkVecGraph.cpp" line="177"/>
        <source>too many points in the .plt file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
