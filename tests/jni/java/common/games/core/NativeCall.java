package games.core;

/** The game's native entry points, as a host declares them. */
public final class NativeCall {
    private NativeCall() {}

    public static native void SendBroadCastGameEvent(int id);

    public static native void SendBroadCastGameEvent(int id, String data);

    public static native void CompleteDownloadImage(byte[] picture, String url);

    public static native void UpdateDeviceInfo(String json);
}
