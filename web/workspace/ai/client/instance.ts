// The window's one client. It registers its setters with the bootstrap, which
// fills it from the stored AI settings.
import { registerAiClient } from '../../../shell/boot/aiClientSlot';
import { APIClient } from './APIClient';

export const apiClient = new APIClient();
registerAiClient(apiClient);
