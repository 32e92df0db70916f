// Hands the report to the web view as a download, through the platform's one
// download helper.
import { downloadBlob } from '../../../platform/saveFile';

export function downloadFile(fileName: string, text: string, type: string): void {
  downloadBlob(new Blob([text], { type }), fileName);
}
