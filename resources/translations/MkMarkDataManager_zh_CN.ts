<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MkDateSource</name>
    <message>
        <source>January</source>
        <translation type="vanished">一月</translation>
    </message>
    <message>
        <source>February</source>
        <translation type="vanished">二月</translation>
    </message>
    <message>
        <source>March</source>
        <translation type="vanished">三月</translation>
    </message>
    <message>
        <source>April</source>
        <translation type="vanished">四月</translation>
    </message>
    <message>
        <source>May</source>
        <translation type="vanished">五月</translation>
    </message>
    <message>
        <source>June</source>
        <translation type="vanished">六月</translation>
    </message>
    <message>
        <source>July</source>
        <translation type="vanished">七月</translation>
    </message>
    <message>
        <source>August</source>
        <translation type="vanished">八月</translation>
    </message>
    <message>
        <source>September</source>
        <translation type="vanished">九月</translation>
    </message>
    <message>
        <source>October</source>
        <translation type="vanished">十月</translation>
    </message>
    <message>
        <source>November</source>
        <translation type="vanished">十一月</translation>
    </message>
    <message>
        <source>December</source>
        <translation type="vanished">十二月</translation>
    </message>
</context>
<context>
    <name>MkSafeFile</name>
    <message>
        <location filename="../../markdata/MkSafeFile.cpp" line="+202"/>
        <location line="+64"/>
        <source>%1 cannot be replaced: %2</source>
        <translation>无法替换 %1：%2</translation>
    </message>
    <message>
        <location line="-64"/>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>no file can be made in %1: %2</source>
        <translation>无法在 %1 中创建文件：%2</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>only %1 of %2 bytes were written</source>
        <translation>只写入了 %2 字节中的 %1 字节</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>writing failed: %1</source>
        <translation>写入失败：%1</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>the written file does not read back as written</source>
        <translation>写入的文件读回后与写入内容不一致</translation>
    </message>
</context>
<context>
    <name>MkSerialPortSource</name>
    <message>
        <location filename="../../markdata/MkSerialPortSource.cpp" line="+51"/>
        <source>Open fail </source>
        <translation>打开失败 </translation>
    </message>
</context>
<context>
    <name>MkSystemError</name>
    <message>
        <location filename="../../markdata/MkSystemError.cpp" line="+17"/>
        <source>No space left on device</source>
        <translation>设备上没有剩余空间</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘配额</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Permission denied</source>
        <translation>权限不足</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Operation not permitted</source>
        <translation>不允许的操作</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No such file or directory</source>
        <translation>文件或文件夹不存在</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File exists</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Is a directory</source>
        <translation>是一个文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not a directory</source>
        <translation>不是文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Directory not empty</source>
        <translation>文件夹不为空</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接层数过多</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid cross-device link</source>
        <translation>不能跨设备链接</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device or resource busy</source>
        <translation>设备或资源忙</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No such device</source>
        <translation>设备不存在</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No such device or address</source>
        <translation>设备或地址不存在</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Too many open files</source>
        <translation>打开的文件过多</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Too many open files in system</source>
        <translation>系统中打开的文件过多</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot allocate memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invalid argument</source>
        <translation>参数无效</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connection timed out</source>
        <translation>连接超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connection refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No route to host</source>
        <translation>没有到主机的路由</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Network is unreachable</source>
        <translation>网络不可达</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Address already in use</source>
        <translation>地址已被占用</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The remote host closed the connection</source>
        <translation>远程主机关闭了连接</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Network operation timed out</source>
        <translation>网络操作超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Socket operation timed out</source>
        <translation>套接字操作超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Host unreachable</source>
        <translation>主机不可达</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Network unreachable</source>
        <translation>网络不可达</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Host not found</source>
        <translation>找不到主机</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The bound address is already in use</source>
        <translation>绑定的地址已被占用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The address is not available</source>
        <translation>地址不可用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The address is protected</source>
        <translation>地址受保护</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Network error</source>
        <translation>网络错误</translation>
    </message>
</context>
<context>
    <name>MkTcpClientSource</name>
    <message>
        <location filename="../../markdata/MkTcpClientSource.cpp" line="+268"/>
        <source>connect fail</source>
        <translation>连接失败</translation>
    </message>
</context>
<context>
    <name>MkValueJournal</name>
    <message>
        <location filename="../../markdata/MkValueJournal.cpp" line="+580"/>
        <source>the device values received could not be kept: %1</source>
        <translation>收到的设备数据无法保存：%1</translation>
    </message>
</context>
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
