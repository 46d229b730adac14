#!/usr/bin/python3
"""Shows the folder SOURCE at MOUNTPOINT, as a network share would, and answers nothing while the
file HOLD exists: every request waits, as on a share whose server stopped, and is answered once
HOLD is gone, as when the server comes back. While the file FAIL exists, reading any file but
opt.ini fails with EIO, as a share's failing disk does.
    slow-share.py SOURCE MOUNTPOINT HOLD [FAIL]
Prints "mounted" once the mount stands; exits with 77 where no mount may be made here."""
import errno
import os
import sys
import time

try:
    import fusepy as fuse  # Debian's name for it
except (ImportError, OSError):
    sys.exit(77)


class SlowShare(fuse.Operations):
    def __init__(self, source, hold, fail):
        self.source = source
        self.hold = hold
        self.fail = fail

    def __call__(self, operation, path, *args):
        if operation != "init":
            while os.path.exists(self.hold):
                time.sleep(0.05)
        return super().__call__(operation, self.source + path, *args)

    def init(self, path):
        print("mounted", flush=True)

    def getattr(self, path, fh=None):
        status = os.lstat(path)
        return {key: getattr(status, key) for key in (
            "st_mode", "st_nlink", "st_uid", "st_gid", "st_size", "st_atime", "st_mtime", "st_ctime")}

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(path)

    def access(self, path, mode):
        if not os.access(path, mode):
            raise fuse.FuseOSError(errno.EACCES)

    def open(self, path, flags):
        return os.open(path, flags)

    def create(self, path, mode, fi=None):
        return os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, mode)

    def read(self, path, size, offset, fh):
        if self.fail and os.path.exists(self.fail) and os.path.basename(path) != "opt.ini":
            raise fuse.FuseOSError(errno.EIO)
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        os.truncate(path, length)

    def fsync(self, path, datasync, fh):
        os.fsync(fh)

    def flush(self, path, fh):
        return 0

    def release(self, path, fh):
        os.close(fh)

    def chmod(self, path, mode):
        os.chmod(path, mode)

    def utimens(self, path, times=None):
        os.utime(path, times)

    def unlink(self, path):
        os.unlink(path)

    def rename(self, old, new):
        os.rename(old, self.source + new)

    def mkdir(self, path, mode):
        os.mkdir(path, mode)

    def statfs(self, path):
        status = os.statvfs(path)
        return {key: getattr(status, key) for key in (
            "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_frsize", "f_namemax")}


if __name__ == "__main__":
    source, mountpoint, hold = sys.argv[1:4]
    fail = sys.argv[4] if len(sys.argv) > 4 else None
    try:
        fuse.FUSE(SlowShare(os.path.abspath(source), hold, fail), mountpoint, foreground=True, nothreads=True)
    except RuntimeError:
        sys.exit(77)
