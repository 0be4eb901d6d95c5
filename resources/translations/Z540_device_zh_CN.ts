<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkAbstractMarkDevice</name>
    <message>
        <source>%1 points, at most %2</source>
        <translation>%1 个点，最多 %2 个</translation>
    </message>
    <message>
        <source>Not marked: the controller is not connected</source>
        <translation>未打标：控制器未连接</translation>
    </message>
    <message>
        <source>Not marked: a mark is still in progress</source>
        <translation>未打标：上一次打标尚未结束</translation>
    </message>
    <message>
        <source>Not marked: the job has too many points</source>
        <translation>未打标：作业的点数过多</translation>
    </message>
    <message>
        <source>Not marked: the job has nothing to mark</source>
        <translation>未打标：作业中没有可打标的内容</translation>
    </message>
    <message>
        <source>Mark failed: the connection to the controller was lost</source>
        <translation>打标失败：与控制器的连接已断开</translation>
    </message>
    <message>
        <source>Mark failed: the controller did not report the mark done</source>
        <translation>打标失败：控制器未报告打标完成</translation>
    </message>
    <message>
        <source>Mark stopped</source>
        <translation>打标已停止</translation>
    </message>
    <message>
        <source>lens.ctf cannot be read (%1) nor put aside; it is left as it is and marks use a table rebuilt from the lens parameters</source>
        <translation>无法读取 lens.ctf（%1），也无法将其移开；文件保持原样，打标使用按镜头参数重建的校正表</translation>
    </message>
    <message>
        <source>lens.ctf cannot be read (%1); it was kept as lens.ctf.bad and a table rebuilt from the lens parameters replaces it</source>
        <translation>无法读取 lens.ctf（%1）；原文件已保存为 lens.ctf.bad，由按镜头参数重建的校正表代替</translation>
    </message>
</context>
<context>
    <name>MkSession</name>
    <message>
        <location filename="../../app/device/MkSession.cpp" line="+83"/>
        <source>connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>not connected</source>
        <translation>未连接</translation>
    </message>
</context>
</TS>
