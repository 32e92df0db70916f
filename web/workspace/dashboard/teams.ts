// The team functions of the project menu. The account layer has no server
// client yet; until it does, listing fails (an empty set, so every card offers
// "Move to …") and a transfer reports "Could not update team link".
import * as account from '@/account';

type TeamApi = {
  fetchTeamCloudProjectIds?: (teamId: string) => Promise<string[]>;
  transferCloudProject?: (cloudProjectId: string, teamId: string | null) => Promise<void>;
};

const api = account as unknown as TeamApi;

export async function fetchTeamProjectIds(teamId: string): Promise<Set<string>> {
  if (!api.fetchTeamCloudProjectIds) return new Set();
  try {
    return new Set(await api.fetchTeamCloudProjectIds(teamId));
  } catch {
    return new Set();
  }
}

export async function transferProject(cloudProjectId: string, teamId: string | null): Promise<void> {
  if (!api.transferCloudProject) throw new Error('team transfer unavailable');
  await api.transferCloudProject(cloudProjectId, teamId);
}

export const cloudIdOf = (projectId: string): string | null => account.resolveCloudProjectId(projectId);
