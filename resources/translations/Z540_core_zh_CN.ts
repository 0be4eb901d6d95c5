<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkAccountsFile</name>
    <message>
        <location filename="../../app/core/MkAccountsFile.cpp" line="+55"/>
        <source>The login of %1 could not be recorded in Permission.ini (the disk may be full): after a restart the account logged in before is logged in.</source>
        <translation>%1 的登录无法记录到 Permission.ini（磁盘可能已满）：重启后将以之前登录的账户登录。</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>Permission.ini is damaged and is kept as &quot;Permission.ini.bad&quot;: the accounts it still holds are used, and nobody is logged in until a password is given.</source>
        <translation>Permission.ini 已损坏，已保留为“Permission.ini.bad”：继续使用其中仍可读取的账户，输入密码之前无人登录。</translation>
    </message>
</context>
<context>
    <name>MkLinuxService</name>
    <message>
        <location filename="../../app/core/MkLinuxService.cpp" line="+106"/>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation>&quot;%1&quot; 无法启动：%2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&quot;%1&quot; did not finish within %2 seconds.</source>
        <translation>&quot;%1&quot; 未在 %2 秒内完成。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&quot;%1&quot; wrote more than %2 KB: its output is not read.</source>
        <translation>&quot;%1&quot; 的输出超过 %2 KB：不予读取。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&quot;%1&quot; stopped unexpectedly.</source>
        <translation>&quot;%1&quot; 意外终止。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;%1&quot; failed with exit code %2.</source>
        <translation>&quot;%1&quot; 执行失败，退出码 %2。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&quot;%1&quot; failed with exit code %2: %3</source>
        <translation>&quot;%1&quot; 执行失败，退出码 %2：%3</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>&quot;%1&quot; is not a date in the form MM/dd/yyyy.</source>
        <translation>&quot;%1&quot; 不是 MM/dd/yyyy 格式的日期。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;%1&quot; is not a time in the form hh:mm:ss.</source>
        <translation>&quot;%1&quot; 不是 hh:mm:ss 格式的时间。</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>The list of drives could not be read.</source>
        <translation>无法读取驱动器列表。</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>&quot;%1&quot; is not an IPv4 address such as 192.168.1.10.</source>
        <translation>&quot;%1&quot; 不是有效的 IPv4 地址（例如 192.168.1.10）。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&quot;%1&quot; is not a netmask such as 255.255.255.0.</source>
        <translation>&quot;%1&quot; 不是有效的子网掩码（例如 255.255.255.0）。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&quot;%1&quot; is not an IPv4 address such as 192.168.1.1.</source>
        <translation>&quot;%1&quot; 不是有效的 IPv4 地址（例如 192.168.1.1）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The network template is missing.</source>
        <translation>缺少网络配置模板。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The network configuration file %1 does not exist.</source>
        <translation>网络配置文件 %1 不存在。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The network configuration file %1 could not be written: %2</source>
        <translation>无法写入网络配置文件 %1：%2</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Are you sure you want to shut down the computer?</source>
        <translation>确定要关闭计算机吗？</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>shutdown</source>
        <translation>关机</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>reboot</source>
        <translation>重启</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>MkNextStartNotice</name>
    <message>
        <source>When the program last closed, the numbers of the job file %1 could not be stored (%2): its next mark may repeat numbers already marked.</source>
        <translation type="vanished">程序上次关闭时，作业文件 %1 的编号未能保存（%2）：下次标刻可能重复已标刻的编号。</translation>
    </message>
    <message>
        <source>When the program last closed, the job file %1 could not take where the numbers of %2 stood: its next mark may repeat numbers already marked.</source>
        <translation type="vanished">程序上次关闭时，作业文件 %1 未能记下 %2 的编号位置：下次标刻可能重复已标刻的编号。</translation>
    </message>
    <message>
        <source>the file was changed outside the program</source>
        <translation type="vanished">该文件已在本程序之外被更改</translation>
    </message>
    <message>
        <source>the file was removed outside the program</source>
        <translation type="vanished">该文件已在本程序之外被删除</translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation type="vanished">该文件无法读取（%1）</translation>
    </message>
    <message>
        <source>When the program last closed, the job file %1 could not be saved: its changes since it was last saved are lost.</source>
        <translation type="vanished">程序上次关闭时，作业文件 %1 未能保存：自上次保存以来的更改已丢失。</translation>
    </message>
    <message>
        <source>Where its numbers and device values stood could not be stored either: %1.</source>
        <translation type="vanished">其编号和设备数值的位置也未能保存：%1。</translation>
    </message>
    <message>
        <source>It could not take where some of its texts stood.</source>
        <translation type="vanished">该文件未能记下其部分文本的编号位置。</translation>
    </message>
    <message>
        <source>Where its numbers and device values stood was stored.</source>
        <translation type="vanished">其编号和设备数值的位置已保存。</translation>
    </message>
    <message>
        <source>When the program last closed, where the numbers and device values of the job file %1 stood could not be stored: %2.</source>
        <translation type="vanished">程序上次关闭时，作业文件 %1 的编号和设备数值的位置未能保存：%2。</translation>
    </message>
    <message>
        <source>When the program last closed, the job file %1 could not take where some of its texts stood.</source>
        <translation type="vanished">程序上次关闭时，作业文件 %1 未能记下其部分文本的编号位置。</translation>
    </message>
    <message>
        <location filename="../../app/core/MkNextStartNotice.cpp" line="+155"/>
        <source>item %1 of the object list (%2)</source>
        <translation>对象列表第 %1 项（%2）</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1, %2</source>
        <translation>%1，%2</translation>
    </message>
    <message>
        <source>%1, %2: 1 value</source>
        <translation type="vanished">%1，%2：1 个数值</translation>
    </message>
    <message>
        <source>%1, %2: %3 values</source>
        <translation type="vanished">%1，%2：%3 个数值</translation>
    </message>
    <message>
        <source>Values received from devices and answered &quot;ok&quot; were lost: %1.</source>
        <translation type="vanished">从设备收到并已回复“ok”的数值已丢失：%1。</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>a text of the job</source>
        <translation>作业中的一个文本</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>item %1 of the object list</source>
        <translation>对象列表第 %1 项</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>the job file</source>
        <translation>作业文件</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>the job file %1</source>
        <translation>作业文件 %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>When the program last closed, the numbers of %1 could not be stored: its next mark may repeat numbers already marked.</source>
        <translation>程序上次关闭时，%1 的编号未能保存：下次标刻可能重复已标刻的编号。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>When the program last closed, %1 could not take where the numbers of these texts stood; its next mark may repeat numbers already marked:</source>
        <translation>程序上次关闭时，%1 未能记下这些文本的编号位置；下次标刻可能重复已标刻的编号：</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>When the program last closed, %1 could not be saved.</source>
        <translation>程序上次关闭时，%1 未能保存。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>When the program last closed, %1 could not take where all of its numbers and device values stood.</source>
        <translation>程序上次关闭时，%1 未能记下其全部编号和设备数值的位置。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The file was changed outside the program.</source>
        <translation>该文件已在本程序之外被更改。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file was removed outside the program.</source>
        <translation>该文件已在本程序之外被删除。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file cannot take its numbers.</source>
        <translation>该文件无法记下其编号。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The job&apos;s changes since it was last saved are lost.</source>
        <translation>作业自上次保存以来的更改已丢失。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file holds every change of the job: none was lost.</source>
        <translation>该文件保存了作业的全部更改：没有丢失。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: 1 value</source>
        <translation>%1：1 个数值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: many values</source>
        <translation>%1：大量数值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: %2 values</source>
        <translation>%1：%2 个数值</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Values received from devices that the file does not hold are lost:</source>
        <translation>从设备收到但该文件未保存的数值已丢失：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Its next mark may repeat numbers already marked:</source>
        <translation>下次标刻可能重复已标刻的编号：</translation>
    </message>
    <message>
        <source>Its next mark may repeat numbers already marked: %1.</source>
        <translation type="vanished">下次标刻可能重复已标刻的编号：%1。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No number or device value of the job was lost.</source>
        <translation>作业的编号和设备数值均未丢失。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>One more is not named.</source>
        <translation>另有 1 项未列出。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>More are not named.</source>
        <translation>另有更多项未列出。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 more are not named.</source>
        <translation>另有 %1 项未列出。</translation>
    </message>
</context>
<context>
    <name>MkParamRangeManager</name>
    <message>
        <location filename="../../app/core/MkParamRangeManager.cpp" line="+52"/>
        <source>load param range</source>
        <translation>加载参数范围</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Range.xml cannot be read (%1): the factory ranges are in use.</source>
        <translation>无法读取 Range.xml（%1）：正在使用出厂参数范围。</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Range.xml was damaged: the factory ranges are in use (kept as Range.xml.bad).</source>
        <translation>Range.xml 已损坏：正在使用出厂参数范围（原文件保存为 Range.xml.bad）。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Range.xml is damaged and could not be put aside: the factory ranges are in use.</source>
        <translation>Range.xml 已损坏且无法移开：正在使用出厂参数范围。</translation>
    </message>
</context>
<context>
    <name>MkSettingsManager</name>
    <message>
        <location filename="../../app/core/MkSettingsManager.cpp" line="+228"/>
        <source>the settings could not be written to memory</source>
        <translation>参数无法写入内存</translation>
    </message>
    <message>
        <location line="-62"/>
        <source>%1 cannot be read (%2): the settings in use stay.</source>
        <translation>无法读取 %1（%2）：继续使用当前设置。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 was damaged: the factory settings are in use (kept as %1.bad).</source>
        <translation>%1 已损坏：正在使用出厂设置（原文件保存为 %1.bad）。</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>The settings were not saved: the user name cannot name a file.</source>
        <translation>设置未保存：该用户名不能用作文件名。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The settings were not saved: %1.</source>
        <translation>设置未保存：%1。</translation>
    </message>
    <message>
        <location line="-18"/>
        <source>The settings were not saved: those in use were loaded for %1, not for %2.</source>
        <translation>设置未保存：正在使用的设置是为 %1 加载的，而不是为 %2。</translation>
    </message>
</context>
<context>
    <name>MkSystemFile</name>
    <message>
        <location filename="../../app/core/MkSystemFile.cpp" line="+161"/>
        <source>The permission file was damaged and is kept as &quot;System.bad&quot;: the factory permissions apply.</source>
        <translation>权限文件已损坏，已保留为“System.bad”：现使用出厂权限。</translation>
    </message>
</context>
<context>
    <name>MkTrueTypeFonts</name>
    <message>
        <source>it is not a TrueType font</source>
        <translation>它不是 TrueType 字体</translation>
    </message>
    <message>
        <source>it is damaged: its fonts cannot be found in it</source>
        <translation>文件已损坏：其中找不到字体</translation>
    </message>
    <message>
        <source>it is damaged: its tables run past its end</source>
        <translation>文件已损坏：其字体表超出文件末尾</translation>
    </message>
    <message>
        <source>it cannot be read as a font</source>
        <translation>无法作为字体读取</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <location filename="../../app/core/MkTranslations.cpp" line="+22"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
</context>
</TS>
