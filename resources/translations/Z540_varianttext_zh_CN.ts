<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkWgtVtClassify</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtClassify.ui" line="+6"/>
        <source>MkWgtVtClassify</source>
        <translation>班次</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Start time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>hour</source>
        <translation>时</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <location filename="../../app/varianttext/MkWgtVtClassify.cpp" line="+65"/>
        <source>The hour must be from 0 to 23: shifts start from 00:00 to 23:59</source>
        <translation>小时必须在 0 至 23 之间：班次开始时间为 00:00 至 23:59</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The minutes must be from 0 to 59: shifts start from 00:00 to 23:59</source>
        <translation>分钟必须在 0 至 59 之间：班次开始时间为 00:00 至 23:59</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Operation failed</source>
        <translation>操作失败</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Please enter content</source>
        <translation>请输入内容</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Time conflict,add failed</source>
        <translation>时间冲突，添加失败</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Content replay,modify falied</source>
        <translation>内容重复，修改失败</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Time conflict,modify failed</source>
        <translation>时间冲突，修改失败</translation>
    </message>
</context>
<context>
    <name>MkWgtVtDate</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtDate.ui" line="+6"/>
        <source>MkWgtVtDate</source>
        <translation>日期</translation>
    </message>
    <message>
        <location line="+23"/>
        <location filename="../../app/varianttext/MkWgtVtDate.cpp" line="+38"/>
        <source>Week</source>
        <translation>星期</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../app/varianttext/MkWgtVtDate.cpp" line="+0"/>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>January</source>
        <translation>一月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>February</source>
        <translation>二月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>March</source>
        <translation>三月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>April</source>
        <translation>四月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>May</source>
        <translation>五月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>June</source>
        <translation>六月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>July</source>
        <translation>七月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>August</source>
        <translation>八月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>September</source>
        <translation>九月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>October</source>
        <translation>十月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>November</source>
        <translation>十一月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>December</source>
        <translation>十二月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>leading zero</source>
        <translation>前导零</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>deviation</source>
        <translation>偏移</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>year</source>
        <translation>年</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>month</source>
        <translation>月</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>day</source>
        <translation>日</translation>
    </message>
    <message>
        <location filename="../../app/varianttext/MkWgtVtDate.cpp" line="+0"/>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>AbridgeYear</source>
        <translation>年(两位)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>MonthEN</source>
        <translation>月份名</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>No date source to save</source>
        <translation>没有可保存的日期源</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The date source has no template</source>
        <translation>日期源没有模板</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The date templates were not saved (%1): only this date source has the changes.</source>
        <translation>日期模板未能保存（%1）：只有此日期源包含这些更改。</translation>
    </message>
</context>
<context>
    <name>MkWgtVtEdrFixedText</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtEdrFixedText.ui" line="+6"/>
        <source>MkWgtVtEdrFixedText</source>
        <translation>固定文本</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Text:</source>
        <translation>文本：</translation>
    </message>
</context>
<context>
    <name>MkWgtVtEdrSerialNumber</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtEdrSerialNumber.ui" line="+6"/>
        <source>MkWgtVtEdrSerialNumber</source>
        <translation>序列号</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Begin Num:</source>
        <translation>起始值：</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Current Num:</source>
        <translation>当前值：</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>End Num:</source>
        <translation>结束值：</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Increment:</source>
        <translation>增量：</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Repat:</source>
        <translation>重复：</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Number Style:</source>
        <translation>数字格式：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Dec</source>
        <translation>十进制</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hex_small</source>
        <translation>十六进制小写</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hex_big</source>
        <translation>十六进制大写</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>leading zero</source>
        <translation>前导零</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>loop</source>
        <translation>循环</translation>
    </message>
</context>
<context>
    <name>MkWgtVtFile</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtFile.ui" line="+6"/>
        <source>MkWgtVtFile</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>File type</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>txt</source>
        <translation>文本</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>excel</source>
        <translation>表格</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>current</source>
        <translation>当前</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>increment</source>
        <translation>增量</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>IsLoop</source>
        <translation>循环</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>sheet</source>
        <translation>工作表</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>col</source>
        <translation>列</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reading</source>
        <translation>读取中</translation>
    </message>
    <message>
        <location filename="../../app/varianttext/MkWgtVtFile.cpp" line="+328"/>
        <source>Incorrect path</source>
        <translation>路径错误</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>file no exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+8"/>
        <source>file open fail</source>
        <translation>文件打开失败</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>The workbook is still being read</source>
        <translation>工作簿仍在读取中</translation>
    </message>
</context>
<context>
    <name>MkWgtVtInput</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtInput.ui" line="+6"/>
        <source>Form</source>
        <translation>输入</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Tip:</source>
        <translation>提示：</translation>
    </message>
</context>
<context>
    <name>MkWgtVtNetPort</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtNetPort.ui" line="+6"/>
        <source>MkWgtVtNetPort</source>
        <translation>网络端口</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Tcp</source>
        <translation>TCP</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Buffer</source>
        <translation>缓存</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Separate</source>
        <translation>分隔符</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reply</source>
        <translation>回复</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Clean</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <location filename="../../app/varianttext/MkWgtVtNetPort.cpp" line="+55"/>
        <source>ip error</source>
        <translation>IP错误</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>port error, please port index between 1024 and 65535</source>
        <translation>端口错误，请输入1024到65535之间的端口</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>index error, please enter index greater than zero</source>
        <translation>序号错误，请输入大于零的序号</translation>
    </message>
</context>
<context>
    <name>MkWgtVtSerialPort</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtSerialPort.ui" line="+6"/>
        <source>MkWgtVtSerialPort</source>
        <translation>串口</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Baud rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Data Bits</source>
        <translation>数据位</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stop Bits</source>
        <translation>停止位</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Parity</source>
        <translation>校验</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Even</source>
        <translation>偶校验</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Odd</source>
        <translation>奇校验</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Space</source>
        <translation>空格</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mark</source>
        <translation>标记</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Buffer Size</source>
        <translation>缓存大小</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Separator</source>
        <translation>分隔符</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reply</source>
        <translation>回复</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Clean</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <location filename="../../app/varianttext/MkWgtVtSerialPort.cpp" line="+85"/>
        <source>No serial port source to open</source>
        <translation>没有可打开的串口源</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>index error, please enter index greater than zero</source>
        <translation>序号错误，请输入大于零的序号</translation>
    </message>
</context>
<context>
    <name>MkWgtVtTcp</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtTcp.ui" line="+6"/>
        <source>MkWgtVtTcp</source>
        <translation>TCP</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Client Mode</source>
        <translation>客户端模式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Server Mode</source>
        <translation>服务器模式</translation>
    </message>
    <message>
        <location filename="../../app/varianttext/MkWgtVtTcp.cpp" line="+54"/>
        <source>No TCP source to connect</source>
        <translation>没有可连接的TCP源</translation>
    </message>
</context>
<context>
    <name>MkWgtVtTime</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtTime.ui" line="+6"/>
        <source>MkWgtVtTime</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Deviation</source>
        <translation>偏移</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>hour</source>
        <translation>时</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>minute</source>
        <translation>分</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>second</source>
        <translation>秒</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Field</source>
        <translation>字段</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>AM Field</source>
        <translation>上午</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>PM Field</source>
        <translation>下午</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Leading zero</source>
        <translation>前导零</translation>
    </message>
    <message>
        <location filename="../../app/varianttext/MkWgtVtTime.cpp" line="+36"/>
        <source>24Hours</source>
        <translation>24小时</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>12Hours</source>
        <translation>12小时</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Second</source>
        <translation>秒</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Period</source>
        <translation>上下午</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>No time source to save</source>
        <translation>没有可保存的时间源</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The time source has no template</source>
        <translation>时间源没有模板</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The time templates were not saved (%1): only this time source has the changes.</source>
        <translation>时间模板未能保存（%1）：只有此时间源包含这些更改。</translation>
    </message>
</context>
<context>
    <name>MkWgtVtUdp</name>
    <message>
        <location filename="../../app/varianttext/MkWgtVtUdp.ui" line="+6"/>
        <source>MkWgtVtUdp</source>
        <translation>UDP</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Buffer</source>
        <translation>缓存</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Separate</source>
        <translation>分隔符</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reply</source>
        <translation>回复</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Clean</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <location filename="../../app/varianttext/MkWgtVtUdp.cpp" line="+72"/>
        <source>No UDP source to bind</source>
        <translation>没有可绑定的UDP源</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>ip error</source>
        <translation>IP错误</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>port error, please port index between 1024 and 65535</source>
        <translation>端口错误，请输入1024到65535之间的端口</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>index error, please enter index greater than zero</source>
        <translation>序号错误，请输入大于零的序号</translation>
    </message>
</context>
<context>
    <name>MkWidgetVariantText</name>
    <message>
        <location filename="../../app/varianttext/MkWidgetVariantText.ui" line="+7"/>
        <source>MkWidgetVariantText</source>
        <translation>可变文本</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Fixed Text</source>
        <translation>固定文本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../app/varianttext/MkWidgetVariantText.cpp" line="+55"/>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../app/varianttext/MkWidgetVariantText.cpp" line="+1"/>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Class</source>
        <translation>班次</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../app/varianttext/MkWidgetVariantText.cpp" line="+3"/>
        <source>Tcp</source>
        <translation>TCP</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../app/varianttext/MkWidgetVariantText.cpp" line="+1"/>
        <source>Udp</source>
        <translation>UDP</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serial Port</source>
        <translation>串口</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Line</source>
        <translation>换行</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../app/varianttext/MkWidgetVariantText.cpp" line="-2"/>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location filename="../../app/varianttext/MkWidgetVariantText.cpp" line="-4"/>
        <source>Text</source>
        <translation>固定文本</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Line</source>
        <translation>换行</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SerialNumber</source>
        <translation>序列号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shifts</source>
        <translation>班次</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Txt</source>
        <translation>文本文件</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Excel</source>
        <translation>表格文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SerialPort</source>
        <translation>串口</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TcpClient</source>
        <translation>TCP客户端</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TcpServer</source>
        <translation>TCP服务器</translation>
    </message>
    <message>
        <location line="+356"/>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
</context>
</TS>
